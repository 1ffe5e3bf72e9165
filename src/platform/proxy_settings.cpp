#include "platform/proxy_settings.h"

#include <map>
#include <vector>

#include "foundation/characters.h"
#include "platform/proxy_list.h"

namespace brenta {

namespace {

CoreString ToCore(const std::string& text) {
    return CoreString(std::string_view(text));
}

void AddToList(std::string& list, const std::string& entry) {
    if (!list.empty()) list += ';';
    list += entry;
}

// ---------------------------------------------------------------------------------------------------------
// Hosts without a proxy

/// Adds one host. Elsewhere a name stands for all names below it too; in bypass lists these are spelled out.
void AddBypass(std::string& list, std::string host) {
    if (host.starts_with('.')) host.erase(0, 1);
    if (host.empty()) return;
    AddToList(list, host);
    const bool isNumeric = host.find_first_not_of("0123456789.") == std::string::npos;
    if (!isNumeric && host.find_first_of("*:/<") == std::string::npos) AddToList(list, "*." + host);
}

std::string BypassFrom(std::string_view hosts) {
    std::string list;
    while (!hosts.empty())
        AddBypass(list, std::string(TakeProxyEntry(hosts, kBypassSeparators)));
    return list;
}

// ---------------------------------------------------------------------------------------------------------
// Environment

/// A proxy as the environment names it: "http://user:password@host:port/", of which the host is enough.
struct ProxyAddress {
    std::string server;  ///< "host:port"
    bool isSocks = false;
    std::string user;
    std::string password;
};

void TakeCredentials(std::string_view userInfo, ProxyAddress& address) {
    const std::size_t colon = userInfo.find(':');
    address.user = UnescapedAddress(userInfo.substr(0, colon));
    if (colon != std::string_view::npos) address.password = UnescapedAddress(userInfo.substr(colon + 1));
}

bool ReadProxyAddress(const std::string& text, ProxyAddress& address) {
    // The "=" keeps one in a password from being taken for the end of a scheme.
    const std::string entry = "=" + text;
    const ProxyEntry pieces = SplitProxyEntry(entry);
    if (pieces.host.empty() || text.find_first_of("; \t\r\n") != std::string::npos) return false;
    std::string_view before = pieces.before.substr(1);
    const std::size_t slashes = before.find("://");
    const std::string_view scheme =
        slashes == std::string_view::npos ? std::string_view() : before.substr(0, slashes);
    if (!scheme.empty()) before.remove_prefix(slashes + 3);
    if (!before.empty()) TakeCredentials(before.substr(0, before.size() - 1), address);
    address.isSocks = scheme.starts_with("socks");
    const int usualPort = address.isSocks ? 1080 : scheme == "https" ? 443 : 80;
    if (pieces.after.starts_with(':') && pieces.port == 0) return false;
    address.server =
        std::string(pieces.host) + ":" + std::to_string(pieces.port > 0 ? pieces.port : usualPort);
    return true;
}

struct ProxyVariable {
    const char* name;
    const char* capitals;
    const char* prefix;  ///< of the entry in the list
};

constexpr ProxyVariable kProxyVariables[] = {{"http_proxy", nullptr, "http="},
                                             {"https_proxy", "HTTPS_PROXY", "https="},
                                             {"ftp_proxy", "FTP_PROXY", "ftp="},
                                             {"all_proxy", "ALL_PROXY", ""}};
constexpr ProxyVariable kBypassVariable = {"no_proxy", "NO_PROXY", ""};

std::string ReadVariable(const EnvironmentReader& read, const ProxyVariable& variable) {
    std::string value;
    if (read(variable.name, value) && !value.empty()) return value;
    return variable.capitals && read(variable.capitals, value) ? value : std::string();
}

}  // namespace

std::string UnescapedAddress(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
            const auto digit = [](char c) { return IsDigit(c) ? c - '0' : (ToLower(c) - 'a') + 10; };
            plain += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

bool SettingsFromEnvironment(const EnvironmentReader& read, InternetSettings& settings) {
    std::string list;
    ProxyAddress credentials;
    for (const ProxyVariable& variable : kProxyVariables) {
        ProxyAddress address;
        if (!ReadProxyAddress(ReadVariable(read, variable), address)) continue;
        AddToList(list, (address.isSocks ? "socks=" : variable.prefix) + address.server);
        if (credentials.user.empty()) credentials = address;
    }
    if (list.empty()) return false;
    settings = InternetSettings();
    settings.flags = kDirectConnection | kNamedProxy;
    settings.proxyList = ToCore(list);
    settings.bypassList = ToCore(BypassFrom(ReadVariable(read, kBypassVariable)));
    settings.user = ToCore(credentials.user);
    settings.password = ToCore(credentials.password);
    settings.source = "environment";
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Desktop

namespace {

/// The lines "schema key value" by "schema key", schemas without what they share.
class DesktopListing {
 public:
    explicit DesktopListing(std::string_view listing) {
        constexpr std::string_view kShared = "org.gnome.system.proxy";
        while (!listing.empty()) {
            std::string_view line = listing.substr(0, listing.find('\n'));
            listing.remove_prefix(std::min(line.size() + 1, listing.size()));
            if (!line.starts_with(kShared)) continue;
            line.remove_prefix(kShared.size());
            const std::size_t key = line.find(' ');
            const std::size_t value = key == std::string_view::npos ? key : line.find(' ', key + 1);
            if (value != std::string_view::npos) m_values[line.substr(0, value)] = line.substr(value + 1);
        }
    }

    std::string_view Raw(std::string_view name) const {
        const auto position = m_values.find(name);
        return position == m_values.end() ? std::string_view() : position->second;
    }

    /// The texts of a value: one, or those of a list.
    std::vector<std::string> Texts(std::string_view name) const {
        std::vector<std::string> texts;
        std::string_view value = Raw(name);
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\'' || value[i] == '"') texts.push_back(QuotedText(value, i));
        }
        return texts;
    }

    std::string Text(std::string_view name) const {
        const std::vector<std::string> texts = Texts(name);
        return texts.empty() ? std::string() : texts.front();
    }

 private:
    /// Reads the quoted text at `i` and leaves `i` at its closing quote.
    static std::string QuotedText(std::string_view value, std::size_t& i) {
        const char quote = value[i];
        std::string text;
        for (++i; i < value.size() && value[i] != quote; ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            text += value[i];
        }
        return text;
    }

    std::map<std::string_view, std::string_view> m_values;
};

std::string DesktopProxies(const DesktopListing& desktop) {
    std::string list;
    for (const std::string scheme : {"http", "https", "ftp", "socks"}) {
        const std::string host = desktop.Text("." + scheme + " host");
        const std::string port(desktop.Raw("." + scheme + " port"));
        std::string entry = host;
        (entry += ':') += port;
        // A host that holds a separator or an equals sign would become other entries.
        const bool isPlain = host.find_first_of("; \t\r\n=") == std::string::npos;
        if (isPlain && !host.empty() && SplitProxyEntry(entry).port > 0)
            AddToList(list, entry.insert(0, scheme + '='));
    }
    return list;
}

void TakeNamedProxies(const DesktopListing& desktop, InternetSettings& settings) {
    const std::string list = DesktopProxies(desktop);
    if (list.empty()) return;
    std::string bypass;
    for (const std::string& host : desktop.Texts(" ignore-hosts"))
        AddBypass(bypass, host);
    settings.flags |= kNamedProxy;
    settings.proxyList = ToCore(list);
    settings.bypassList = ToCore(bypass);
    if (desktop.Raw(".http use-authentication") == "true") {
        settings.user = ToCore(desktop.Text(".http authentication-user"));
        settings.password = ToCore(desktop.Text(".http authentication-password"));
    }
}

}  // namespace

bool SettingsFromDesktop(std::string_view listing, InternetSettings& settings) {
    const DesktopListing desktop(listing);
    const std::string mode = desktop.Text(" mode");
    InternetSettings found;
    if (mode == "manual") {
        TakeNamedProxies(desktop, found);
    } else if (mode == "auto") {
        const std::string script = desktop.Text(" autoconfig-url");
        found.scriptUrl = ToCore(script);
        found.flags |= script.empty() ? kDetectProxy : kConfigurationScript;
    }
    if (found.flags == kDirectConnection) return false;
    found.source = "desktop";
    settings = found;
    return true;
}

}  // namespace brenta
