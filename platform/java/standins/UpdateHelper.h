#pragma once
// The app-update class: the installed version, version comparison, update
// downloads, the update channel, the app store's update check, toasts and
// the network type (-1 no network). Values are set by the test or the
// desktop app; a store offer, when set, is reported through "showDialog"
// when the app asks the store.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "java/standins/StandInClass.h"

namespace javapart {

class UpdateHelper : public StandInClass {
public:
    static constexpr int kNoNetwork = -1;
    static constexpr int kWifi = 1;

    // What the store answers: the three texts of "showDialog" (the
    // library reads the second as the description, the third as the link).
    struct StoreOffer {
        std::string version;
        std::string description;
        std::string url;
    };

    explicit UpdateHelper(std::shared_ptr<JavaThread> thread);

    void setLocalVersion(std::string version);
    void setUpdateChannel(int channel);
    void setNetworkType(int type);
    void setStoreOffer(std::optional<StoreOffer> offer);
    // Reports an offer now.
    void offerUpdate(const StoreOffer& offer);

    std::vector<std::string> toasts() const;
    std::vector<std::string> downloads() const;
    // (language flag, tip flag) of every store check, oldest first.
    std::vector<std::pair<int, int>> storeChecks() const;

    // <0, 0, >0 as a is older, the same as, newer than b; dotted numbers,
    // anything before the first digit ignored, missing parts count as 0.
    static int compareVersions(const std::string& a, const std::string& b);

private:
    std::string localVersion_ = "1.0.0";
    int channel_ = 0;
    int networkType_ = kWifi;
    std::optional<StoreOffer> offer_;
    std::vector<std::string> toasts_;
    std::vector<std::string> downloads_;
    std::vector<std::pair<int, int>> storeChecks_;
};

}  // namespace javapart
