#pragma once

#include <string>

// Values of the maker's server that are fixed per build; whoever ships a build sets
// them. The defaults match the desktop build's simulated server.

// The signing word of every server request (seven upper-case letters), shared with the
// server.
constexpr const char kServerSigningWord[] = "KITSIGN";

// The maker's web site (scheme and host, no trailing "/"): agreement, privacy, help and
// user-centre pages. The default is the desktop build's simulated server.
constexpr const char kMakerWebHost[] = "http://127.0.0.1:18080";

// The web site in use: kMakerWebHost unless the start-up names another (the desktop
// app points it at the simulated server it starts). Engine thread.
inline std::string& makerWebHostSetting() {
    static std::string host = kMakerWebHost;
    return host;
}
inline const std::string& makerWebHost() { return makerWebHostSetting(); }
inline void setMakerWebHost(const std::string& host) { makerWebHostSetting() = host; }

// The app's id at the maker's user centre (five decimal digits).
constexpr const char kUserCentreAppId[] = "10001";
