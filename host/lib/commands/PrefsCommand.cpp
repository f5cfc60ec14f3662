/*
 * Lists, reads, sets or deletes keys in a data folder's preferences.db. Declare puts four
 * subcommands under `prefs`, and Run asks which was parsed, opens the store read-only or writable
 * to suit, and then handles that one case. Changes end with a Save.
 */
#include "host/lib/commands/PrefsCommand.h"

#include <charconv>
#include <filesystem>

#include "engine/device/PreferencesStore.h"
#include "host/lib/run/HostKeys.h"

namespace qorvote::host {

namespace fs = std::filesystem;

namespace {

// Escapes quotes, backslashes and newlines so that each key of `list` stays on one line: a"b is
// shown as "a\"b".
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace

void PrefsCommand::Declare(CLI::App& parent, const BuildCatalog&) {
    app_ = parent.add_subcommand("prefs", "read and change the preferences store of a data folder");
    app_->require_subcommand(1, 1);
    list_ = app_->add_subcommand("list", "every key with its type and value");
    get_ = app_->add_subcommand("get", "print one key's value");
    set_ = app_->add_subcommand("set", "set one key");
    delete_ = app_->add_subcommand("delete", "delete one key");
    // The subcommands bind their options to the same members. That works because exactly one of
    // them is required per call, so only one writes to them.
    for (auto* c : {list_, get_, set_, delete_})
        c->add_option("--data", data_, "data folder that holds preferences.db")->capture_default_str();
    for (auto* c : {get_, set_, delete_}) c->add_option("key", key_, "the key")->required();
    set_->add_option("value", value_, "the value")->required();
    auto* intFlag = set_->add_flag("--int", asInt_, "store as an integer (known keys have their own type)");
    set_->add_flag("--string", asString_, "store as a string")->excludes(intFlag);
}

int PrefsCommand::Run(const CommandContext& c) {
    fs::path file = fs::path(data_) / "preferences.db";
    // `set` may go on without the file; the other three have nothing to work on and stop here.
    if (!set_->parsed() && !fs::exists(file)) {
        c.err << "qorvote prefs: no preferences store in " << data_ << "\n";
        return kExitFailure;
    }
    // list and get only look: a damaged store is reported as it is and left for inspection.
    std::unique_ptr<engine::PreferencesStore> store;
    if (list_->parsed() || get_->parsed()) {
        auto opened = engine::PreferencesStore::OpenReadOnly(file);
        if (!opened.ok()) {
            c.err << "qorvote prefs: " << opened.error() << "\n";
            return kExitFailure;
        }
        store = std::move(opened).value();
    } else {
        store = engine::PreferencesStore::Open(file);
        // Open hands back a store even when it failed, so the status must be checked before the
        // store is changed.
        if (!store->status().ok()) {
            c.err << "qorvote prefs: " << store->status().error() << "\n";
            return kExitFailure;
        }
    }
    using Type = engine::PreferencesStore::Type;
    if (list_->parsed()) {
        for (const auto& key : store->Keys()) {
            if (store->TypeOf(key) == Type::Int)
                c.out << key << " (int) = " << store->GetInt(key) << "\n";
            else
                c.out << key << " (string) = " << Quoted(store->GetString(key)) << "\n";
        }
        return 0;
    }
    if (get_->parsed()) {
        // A missing key is an error message and exit code 1. A string is printed as it is stored,
        // without the quotes and escapes of `list`, so that scripts can use it.
        switch (store->TypeOf(key_)) {
            case Type::Missing: c.err << "qorvote prefs: no key \"" << key_ << "\"\n"; return 1;
            case Type::Int: c.out << store->GetInt(key_) << "\n"; return 0;
            case Type::String: c.out << store->GetString(key_) << "\n"; return 0;
        }
    }
    if (set_->parsed()) {
        // The flags win, then the known type of the key, then the type already stored. So `set k
        // 12` writes an integer if k holds one now, and text if k is new and not a known integer
        // key.
        bool asInt = asInt_ || (!asString_ && (IsIntKey(key_) || store->TypeOf(key_) == Type::Int));
        if (asInt) {
            int n = 0;
            auto [end, ec] = std::from_chars(value_.data(), value_.data() + value_.size(), n);
            // The whole text has to be used up: "12x" stops at the x, and from_chars takes no
            // leading space or plus sign. A number too large for an int is refused through `ec`.
            if (value_.empty() || ec != std::errc() || end != value_.data() + value_.size()) {
                c.err << "qorvote prefs: \"" << key_ << "\" holds an integer, \"" << value_
                      << "\" is not one (--string to store text)\n";
                return kExitFailure;
            }
            store->SetInt(key_, n);
        } else {
            store->SetString(key_, value_);
        }
        store->Save();
        return 0;
    }
    // Only `delete` is left at this point, since Declare requires one of the four subcommands.
    if (!store->HasKey(key_)) {
        c.err << "qorvote prefs: no key \"" << key_ << "\"\n";
        return 1;
    }
    store->DeleteKey(key_);
    store->Save();
    return 0;
}

}  // namespace qorvote::host
