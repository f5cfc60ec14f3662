/*
 * Joins a host from the current settings to an endpoint's fixed path. Nothing is put between them:
 * the table's paths bring their own leading "/". A value outside the enumeration gives an empty
 * host.
 */
#include "module/common/Addresses.h"

#include "module/common/Settings.h"

namespace qorvote::Addresses {

std::string HostUrl(Host host) {
    const Settings& settings = Settings::Current();
    switch (host) {
        case Host::StaticContent: return settings.staticContentHost;
        case Host::RegionalContent: return settings.regionalContentHost;
        case Host::GameServer: return settings.gameServer;
        case Host::SeasonGameServer: return settings.seasonGameServer;
        case Host::Logo: return settings.logoHost;
    }
    return {};
}

std::string Url(const Endpoint& endpoint) { return HostUrl(endpoint.host) + std::string(endpoint.path); }

}  // namespace qorvote::Addresses
