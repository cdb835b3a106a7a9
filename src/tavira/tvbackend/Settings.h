// What the account service is told from outside: its hosts and the title secret, read from the environment. None has
// a built-in value; with no host set the game opens no socket and every request fails on a later tick.
#pragma once

#include <string>
#include <vector>

class TvTitleSecretProvider;

/// Host (and port) of the web services and member storage, such as "example.net:8443"; addresses put the
/// environment word and "." in front of it. HALDEN_SERVICE_DOMAIN.
std::string tvSettingServiceDomain();
/// Host of the public cloud files (countries, legal documents, the title's files). HALDEN_FILE_DOMAIN.
std::string tvSettingFileDomain();
/// Host of the account web site's linking pages, and the one used with the "dev" environment. HALDEN_ACCOUNT_SITE,
/// HALDEN_ACCOUNT_SITE_DEV.
std::string tvSettingAccountSite();
std::string tvSettingAccountSiteDev();
/// The 88 Base64 characters of the title secret; empty when unset. HALDEN_TITLE_SECRET.
std::string tvSettingTitleSecret();

/// The host names (without ports) of the set domains, each with the environment in front, for the reachability probe.
std::vector<std::string> tvSettingHosts(const char* environment);

/// The title's data for the HTTP layer: the secret from the setting above (a null cell when unset), "zrkntr", "ios"
/// and "11". The service's start registers it with the facade.
TvTitleSecretProvider& tvSettingsTitleSecretProvider();
