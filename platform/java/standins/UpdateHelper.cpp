/*
 * Answers the app's update questions from values set beforehand and records what the app asked
 * for. The registered methods and the setters and getters meet in the same members under mutex_,
 * and the getters return copies. Version texts become lists of numbers before they are compared,
 * and a store check is answered by a posted dialog callback when an offer is set.
 */
#include "java/standins/UpdateHelper.h"

#include <cctype>

namespace javapart {

namespace {

// Reads the first dotted run of numbers and stops at anything else: "v1.10.2-beta" gives 1, 10, 2,
// and "1..2" gives just 1. A text without digits gives an empty list.
std::vector<long> versionParts(const std::string& text) {
    std::vector<long> parts;
    std::size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    while (i < text.size()) {
        long value = 0;
        bool digits = false;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Further digits are consumed but dropped once the value has nine, so it stays below
            // 1000000000 and fits a 32-bit long. 1234567890 is read as 123456789, and numbers that
            // differ only after the ninth digit compare equal.
            if (value < 100000000) value = value * 10 + (text[i] - '0');
            digits = true;
            ++i;
        }
        if (!digits) break;
        parts.push_back(value);
        if (i < text.size() && text[i] == '.')
            ++i;
        else
            break;
    }
    return parts;
}

}  // namespace

UpdateHelper::UpdateHelper(std::shared_ptr<JavaThread> thread)
    : StandInClass("UpdateHelper", std::move(thread)) {
    method("compareVersion", "(Ljava/lang/String;)Z", [this](const MethodCall& c) {
        const std::string& offered = textArg(c, 0);
        std::lock_guard<std::mutex> lock(mutex_);
        // True only for a strictly newer version: "1.0" offered against "1.0.0" gives false.
        return JavaValue(compareVersions(offered, localVersion_) > 0);
    });
    method("download", "(Ljava/lang/String;)V", [this](const MethodCall& c) {
        // Taken before the lock and the push, so a null url leaves the list unchanged.
        const std::string& url = textArg(c, 0);
        std::lock_guard<std::mutex> lock(mutex_);
        downloads_.push_back(url);
        return JavaValue();
    });
    method("getUpdateChannel", "()I", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        return JavaValue(static_cast<std::int32_t>(channel_));
    });
    method("checkDornilUpdateVersion", "(II)V", [this](const MethodCall& c) {
        std::lock_guard<std::mutex> lock(mutex_);
        storeChecks_.emplace_back(c.intArg(0), c.intArg(1));
        // The offer is not used up: each later check reports it again until setStoreOffer changes
        // it. Without one, the check is recorded but no callback follows.
        if (offer_) callBack("UpdateHelper", "showDialog", offer_->version, offer_->description, offer_->url);
        return JavaValue();
    });
    method("getLocalVersionNumber", "()Ljava/lang/String;", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        return JavaValue(localVersion_);
    });
    method("showToast", "(Ljava/lang/String;)V", [this](const MethodCall& c) {
        const std::string& text = textArg(c, 0);
        std::lock_guard<std::mutex> lock(mutex_);
        toasts_.push_back(text);
        return JavaValue();
    });
    method("getNetWorkType", "()I", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        return JavaValue(static_cast<std::int32_t>(networkType_));
    });
}

void UpdateHelper::setLocalVersion(std::string version) {
    std::lock_guard<std::mutex> lock(mutex_);
    localVersion_ = std::move(version);
}

void UpdateHelper::setUpdateChannel(int channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    channel_ = channel;
}

void UpdateHelper::setNetworkType(int type) {
    std::lock_guard<std::mutex> lock(mutex_);
    networkType_ = type;
}

void UpdateHelper::setStoreOffer(std::optional<StoreOffer> offer) {
    std::lock_guard<std::mutex> lock(mutex_);
    offer_ = std::move(offer);
}

// Needs no lock, as it posts only its argument. The stored offer and the recorded checks stay as
// they are.
void UpdateHelper::offerUpdate(const StoreOffer& offer) {
    callBack("UpdateHelper", "showDialog", offer.version, offer.description, offer.url);
}

std::vector<std::string> UpdateHelper::toasts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return toasts_;
}

std::vector<std::string> UpdateHelper::downloads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return downloads_;
}

std::vector<std::pair<int, int>> UpdateHelper::storeChecks() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return storeChecks_;
}

// Compares part by part as numbers, not as text: for "1.10" and "1.9" the first parts tie, then 10
// beats 9 and the result is 1. The loop runs to the longer list, so "2" and "2.0.1" differ at the
// third part, 0 against 1, giving -1.
int UpdateHelper::compareVersions(const std::string& a, const std::string& b) {
    const std::vector<long> pa = versionParts(a);
    const std::vector<long> pb = versionParts(b);
    for (std::size_t i = 0; i < pa.size() || i < pb.size(); ++i) {
        const long x = i < pa.size() ? pa[i] : 0;
        const long y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace javapart
