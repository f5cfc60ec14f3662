// Stopping right after starting must end the listening thread every time.
#include <gtest/gtest.h>

#include "TestServer.h"

// Ten rounds each without and with TLS, since a race between starting and stopping need not show
// in one round. The test sets no time limit: a hang appears as a test that does not end.
TEST(DevServerLifetime, StopRightAfterStartNeverHangs) {
    testsupport::TempFolder dir("devserver-startstop");
    for (bool tls : {false, true}) {
        for (int i = 0; i < 10; ++i) {
            devserver::Options o;
            o.dataDir = dir.path();
            o.tls = tls;
            o.keys = {devtest::RandomKey(), devtest::RandomKey(), devtest::RandomKey()};
            devserver::DevServer server(o);
            auto started = server.Start();
            ASSERT_TRUE(started.ok()) << started.error();
            server.Stop();
        }
    }
}
