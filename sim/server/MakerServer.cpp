#include "server/MakerServer.h"

#include <httplib.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <functional>

#include <cstdlib>

#include "app/base/Base64.h"
#include "app/base/JsonRead.h"
#include "app/base/Md5.h"
#include "app/base/StoredFile.h"
#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "net/NetSettings.h"
#include "server/SitePages.h"

namespace sim {

namespace {

// The fields each action of the server reads; a request without one of them is refused.
struct KnownAction {
    const char* con;
    const char* act;
    std::vector<const char*> required;
};

const std::vector<KnownAction>& knownActions() {
    static const std::vector<KnownAction> table = {
        {"DornilUser", "getUserInfo", {"memberid", "typeid", "nick"}},
        {"DornilUser", "updateTime", {"uuid"}},
        {"BindingInfo", "bindSN", {"uuid", "b_uuid", "sn", "mac"}},
        {"LiveQuantity", "recordInfo", {"user_id", "nick", "longitude", "dimens"}},
        {"Notice", "check_notice", {"is_publish", "device_type"}},
        {"PrivacyPolicyVer", "getVer", {"uuid"}},
        {"PrivacyPolicyVer", "updateDate", {"uuid", "ver", "new_ver"}},
        {"Statistics", "statisticsData", {"uuid", "pattern"}},
        {"Rubik",
         "rubikRecover",
         {"uuid", "picture1", "picture2", "picture3", "picture4", "picture5", "picture6"}},
        {"Sensor", "check_all_update", {"is_publish", "user_group"}},
        {"EducationVersion", "edu_allsensor", {"is_publish", "user_group"}},
        {"Sensor", "check_update", {"type", "is_publish", "user_group", "version"}},
        {"EducationVersion", "edu_sensor_update", {"is_publish", "user_group", "type", "version"}},
        {"AliasInfo", "getBluetoothInfo", {"sn"}},
        {"Firmupgrade",
         "check_update",
         {"version_bal", "version_code", "version_cc", "type", "is_publish", "myself"}},
        {"OffRoadUpdate",
         "check_update",
         {"version_bal", "version_code", "version_cc", "type", "is_publish", "myself"}},
        {"Firmware", "check_update", {"version", "type", "is_publish"}},
        {"Skin", "check_skin", {"is_publish"}},
        {"Buildmanual", "check_manual", {"is_publish"}},
        {"AlisaChange", "get_change_alisa", {"uuid", "sn", "alias_name"}},
        {"AlisaChange", "get_alias_list", {"uuid"}},
        {"RacingCycleSensor", "check_all_update", {"is_publish", "user_group", "is_update"}},
        {"ProgramHall", "get_category_list", {"is_publish"}},
        {"ProgramHall", "get_category_info", {"is_publish", "type_id", "page", "sort"}},
        {"ProgramHall", "downLoadProgram", {"service_id"}},
        {"Archived", "archivedProgram", {"uuid", "update_time", "content"}},
        {"Archived", "archive_information", {"uuid", "update_time"}},
    };
    return table;
}

const KnownAction* findAction(const std::string& con, const std::string& act) {
    for (const KnownAction& action : knownActions()) {
        if (con == action.con && act == action.act) return &action;
    }
    return nullptr;
}

std::string keyOf(const std::string& con, const std::string& act) { return con + "/" + act; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether the text may stand in an application/x-www-form-urlencoded body as it is.
bool wellFormedText(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7F) return false;
        if (c == '%' && (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0))
            return false;
    }
    return true;
}

// application/x-www-form-urlencoded; a malformed escape is kept as it stands.
std::string decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string md5Hex(const std::string& text) {
    char digest[33] = {};
    lutil_md5_data(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()),
                   digest);
    return digest;
}

// True when the dotted version `offered` is newer than `installed` ("1.10.0" > "1.9.2"); a
// missing or unreadable installed version is older than anything.
bool newerVersion(const std::string& offered, const std::string& installed) {
    auto parts = [](const std::string& text) {
        std::vector<long> numbers;
        std::size_t at = 0;
        while (at <= text.size()) {
            const std::size_t dot = std::min(text.find('.', at), text.size());
            const std::string piece = text.substr(at, dot - at);
            if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos ||
                piece.size() > 9)
                return std::vector<long>();
            numbers.push_back(std::stol(piece));
            at = dot + 1;
        }
        return numbers;
    };
    const std::vector<long> a = parts(offered), b = parts(installed);
    if (b.empty()) return true;
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end());
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

std::string refusal(int code, const std::string& message) {
    return "{\"error\":" + std::to_string(code) + ",\"msg\":" + jsonText(message) + "}";
}

}  // namespace

std::string ReceivedRequest::field(const std::string& name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) return value;
    }
    return std::string();
}

bool ReceivedRequest::has(const std::string& name) const {
    for (const auto& entry : fields) {
        if (entry.first == name) return true;
    }
    return false;
}

ReceivedRequest MakerServer::readForm(const std::string& body) {
    ReceivedRequest request;
    request.body = body;
    request.wellFormed = wellFormedText(body);
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string piece = body.substr(start, end - start);
        // Empty pieces ("&&", a trailing "&") carry nothing.
        if (!piece.empty()) {
            const std::size_t equals = piece.find('=');
            if (equals == std::string::npos) {
                pairs.emplace_back(decode(piece), std::string());
            } else {
                pairs.emplace_back(decode(piece.substr(0, equals)), piece.substr(equals + 1));
            }
        }
        start = end + 1;
    }
    // The four common fields come first and in order; con, act and time are signed as sent.
    static const char* const kCommon[] = {"con", "act", "time", "auth_code"};
    bool common = pairs.size() >= 4;
    for (int i = 0; common && i < 4; ++i) common = pairs[i].first == kCommon[i];
    if (!common) return request;
    request.isForm = true;
    request.con = pairs[0].second;
    request.act = pairs[1].second;
    const std::string& time = pairs[2].second;
    const bool digits = !time.empty() && time.find_first_not_of("0123456789") == std::string::npos;
    request.signatureGood =
        digits && pairs[3].second == md5Hex(request.con + request.act + time + kServerSigningWord);
    for (std::size_t i = 4; i < pairs.size(); ++i)
        request.fields.emplace_back(pairs[i].first, decode(pairs[i].second));
    return request;
}

ReceivedRequest MakerServer::readMultipart(const httplib::Request& http) {
    ReceivedRequest request;
    request.body = http.body;
    auto text = [&http](const char* name) {
        return http.has_file(name) ? http.get_file_value(name).content : "";
    };
    request.con = text("con");
    request.act = text("act");
    const std::string time = text("time");
    bool digits = !time.empty();
    for (char c : time) digits = digits && c >= '0' && c <= '9';
    request.isForm =
        http.has_file("con") && http.has_file("act") && http.has_file("time") && http.has_file("auth_code");
    request.signatureGood =
        request.isForm && digits &&
        text("auth_code") == md5Hex(request.con + request.act + time + kServerSigningWord);
    for (const auto& [name, part] : http.files) {
        if (name == "con" || name == "act" || name == "time" || name == "auth_code") continue;
        request.fields.emplace_back(name, part.content);
        request.partTypes.emplace_back(name, part.content_type);
    }
    return request;
}

MakerServer::MakerServer() : server_(new httplib::Server()) {
    // One request per connection, so stopping never waits on an idle keep-alive.
    server_->set_keep_alive_max_count(1);
    server_->Post("/", [this](const httplib::Request& request, httplib::Response& response) {
        const ReceivedRequest form =
            request.is_multipart_form_data() ? readMultipart(request) : readForm(request.body);
        const std::string key = keyOf(form.con, form.act);
        std::pair<int, std::string> answer;
        Fault fault = Fault::None;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            received_.push_back(form);
            answer = form.wellFormed ? reply(form) : std::make_pair(400, refusal(400, "malformed form body"));
            const auto found = faults_.find(key);
            if (found != faults_.end()) fault = found->second;
            if (!waitWhileHeld(lock)) return;
            if (fault == Fault::Silent) {
                waitWhileSilent(lock, key);
                response.status = 500;
                return;
            }
            if (fault == Fault::Slow) {
                changed_.wait_for(lock, std::chrono::milliseconds(slowMillis_), [this] { return stopping_; });
            }
            if (fault == Fault::WrongTypes) answer = {200, wrongTypes(key)};
            if (fault == Fault::HugeBody) {
                answer.second = "{\"error\":0,\"pad\":\"" + std::string(hugeBytes_, 'x') + "\"}";
            }
        }
        if (fault == Fault::NotJson) answer = {200, "<html><body>502 Bad Gateway</body></html>"};
        response.status = answer.first;
        if (fault == Fault::CloseMidReply) {
            auto body = std::make_shared<std::string>(answer.second);
            response.set_content_provider(body->size(), "application/json",
                                          [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              if (offset > 0) return false;
                                              sink.write(body->data(), body->size() / 2);
                                              return false;  // closes the connection
                                          });
            return;
        }
        response.set_content(answer.second, "application/json");
    });
    // Notice pictures, by number.
    server_->Get(R"(/notice/(\d+)\.png)",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     std::unique_lock<std::mutex> lock(mutex_);
                     if (!waitWhileHeld(lock)) return;
                     const std::size_t index = std::stoul(request.matches[1]);
                     if (index >= notices_.size()) {
                         response.status = 404;
                         return;
                     }
                     response.set_content(notices_[index].picture, "image/png");
                 });
    // Firmware files, by the name the list gives.
    server_->Get(R"(/firmware/([\w.\-]+))",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     std::unique_lock<std::mutex> lock(mutex_);
                     if (!waitWhileHeld(lock)) return;
                     for (const SimFirmware& f : firmware_) {
                         if (f.filename == request.matches[1]) {
                             response.set_content(f.bytes, "application/octet-stream");
                             return;
                         }
                     }
                     response.status = 404;
                 });
    // Sensor firmware files, by the name the sensor check gives.
    server_->Get(R"(/sensor/([\w.\-]+))",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     std::unique_lock<std::mutex> lock(mutex_);
                     if (!waitWhileHeld(lock)) return;
                     for (const SimSensorFirmware& f : sensorFirmware_) {
                         if (f.filename == request.matches[1]) {
                             response.set_content(f.bytes, "application/octet-stream");
                             return;
                         }
                     }
                     response.status = 404;
                 });
    // Any other picture a test names.
    server_->Get(R"(/pictures/(\w+)\.png)", [](const httplib::Request&, httplib::Response& response) {
        // A whole 1x1 picture: signature, IHDR, IDAT, IEND.
        static const unsigned char kPicture[] = {
            0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
            0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
            0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
            0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
            0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
        response.set_content(std::string(reinterpret_cast<const char*>(kPicture), sizeof kPicture),
                             "image/png");
    });
    // Files a test serves (packages, firmware, thumbnails), by path; counted as fetched.
    // Otherwise the pages of the maker's web site.
    server_->Get(R"(/.+)", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock<std::mutex> lock(mutex_);
        fetched_.push_back(request.path);
        if (!waitWhileHeld(lock)) return;
        const auto toDraw = drawn_.find(request.path);
        if (toDraw != drawn_.end()) {
            files_[request.path] = toDraw->second ? toDraw->second() : std::string();
            drawn_.erase(toDraw);
        }
        const auto found = files_.find(request.path);
        if (found != files_.end()) {
            if (withoutLength_.count(request.path)) {
                auto bytes = std::make_shared<std::string>(found->second);
                response.set_content_provider("application/octet-stream",
                                              [bytes](std::size_t, httplib::DataSink& sink) {
                                                  sink.write(bytes->data(), bytes->size());
                                                  sink.done();
                                                  return true;
                                              });
                return;
            }
            response.set_content(found->second, "application/octet-stream");
            return;
        }
        if (request.path == "/ProgramHall/category") {
            // A hall program's page; its token signs the time as the server's requests do.
            const std::string time = request.get_param_value("time");
            if (request.get_param_value("token") !=
                md5Hex("ProgramHall" + std::string("category") + time + kServerSigningWord)) {
                response.status = 403;
                return;
            }
            for (const SimHallCategory& c : hall_) {
                for (const SimHallProgram& p : c.programs) {
                    if (p.serviceId != request.get_param_value("id")) continue;
                    const bool chinese = request.get_header_value("Accept-Language").rfind("zh", 0) == 0;
                    response.set_content(SitePages::hallProgram(p.name, c.enName, c.name, chinese),
                                         "text/html; charset=utf-8");
                    return;
                }
            }
            response.status = 404;
            return;
        }
        // An address without a language gets the page in the one the web view asks for.
        std::string language = request.get_param_value("language");
        if (!request.has_param("language"))
            language = request.get_header_value("Accept-Language").rfind("zh", 0) == 0 ? "ch" : "en";
        const std::string page = SitePages::page(request.path, language);
        if (page.empty()) {
            response.status = 404;
            return;
        }
        response.set_content(page, "text/html; charset=utf-8");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        port_ = 0;
        return;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the loop runs would be lost, so wait until it does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            port_ = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The server's threads use the members; they stop before those go.
MakerServer::~MakerServer() { stop(); }

void MakerServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string MakerServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool MakerServer::waitWhileHeld(std::unique_lock<std::mutex>& lock) {
    changed_.wait_for(lock, std::chrono::seconds(5), [this] { return !holding_ || stopping_; });
    return !stopping_;
}

bool MakerServer::waitWhileSilent(std::unique_lock<std::mutex>& lock, const std::string& key) {
    return changed_.wait_for(lock, std::chrono::seconds(60), [this, &key] {
        const auto found = faults_.find(key);
        return stopping_ || found == faults_.end() || found->second != Fault::Silent;
    });
}

std::pair<int, std::string> MakerServer::reply(const ReceivedRequest& request) {
    if (!request.isForm) {
        return {200, refusal(kErrorNotAForm, "not a server request")};
    }
    if (!request.signatureGood) return {200, refusal(kErrorBadSignature, "bad signature")};
    const std::string key = keyOf(request.con, request.act);
    const KnownAction* action = findAction(request.con, request.act);
    const auto canned = answers_.find(key);
    if (!action && canned == answers_.end())
        return {200, refusal(kErrorUnknownAction, "unknown action " + key)};
    if (action) {
        for (const char* name : action->required) {
            if (!request.has(name))
                return {200, refusal(kErrorMissingField, std::string("missing field ") + name)};
        }
    }
    std::pair<int, std::string> own = serve(request);
    if (canned != answers_.end()) return canned->second;
    return own;
}

// The server's own answers; they also keep the accounts and the policy answers.
std::pair<int, std::string> MakerServer::serve(const ReceivedRequest& request) {
    const std::string key = keyOf(request.con, request.act);
    if (key == "Rubik/rubikRecover") {
        // Six PNG faces give a solution; the solver's notation is the server's own.
        for (int n = 1; n <= 6; ++n) {
            const std::string name = "picture" + std::to_string(n);
            if (request.partType(name) != "image/png" || request.field(name).empty())
                return {200, "{\"error\":1,\"info\":\"bad picture\"}"};
        }
        return {200, "{\"error\":0,\"info\":\"R'U2F\"}"};
    }
    if (key == "DornilUser/getUserInfo") {
        const std::string member = request.field("memberid");
        std::string& uuid = uuids_[member];
        if (uuid.empty()) {
            uuid = "u" + md5Hex(member + "/" + request.field("typeid")).substr(0, 15);
            writeUsersLocked();
        }
        return {200, "{\"error\":0,\"info\":{\"uuid\":" + jsonText(uuid) +
                         ",\"nick\":" + jsonText(request.field("nick")) + "}}"};
    }
    if (key == "Notice/check_notice") {
        if (notices_.empty()) return {200, "{\"error\":\"1\"}"};
        std::string info;
        for (std::size_t n = 0; n < notices_.size(); ++n) {
            if (n > 0) info += ",";
            info += "{\"down_address\":\"./notice/" + std::to_string(n) + ".png\"";
            if (!notices_[n].url.empty()) info += ",\"url\":" + jsonText(notices_[n].url);
            info += "}";
        }
        return {200, "{\"error\":\"0\",\"info\":[" + info + "]}"};
    }
    // "check_update" is the action of three modules, each answering in its own shape.
    if (key == "Firmware/check_update") {
        for (const SimPackage& p : packages_) {
            if (std::to_string(p.kind) != request.field("type")) continue;
            // What the app holds already, or something newer, is current.
            if (!newerVersion(p.version, request.field("version"))) break;
            return {200, "{\"error\":0,\"info\":{\"down_address\":" + jsonText(p.address) +
                             ",\"version\":" + jsonText(p.version) + "}}"};
        }
        return {200, "{\"error\":0}"};
    }
    if (key == "Sensor/check_update") {
        for (const SimSensorFirmware& f : sensorFirmware_) {
            if (f.type != request.field("type")) continue;
            return {200, "{\"error\":0,\"info\":{\"filename\":" + jsonText(f.filename) +
                             ",\"type_name\":" + jsonText(f.name) + ",\"type_enName\":" + jsonText(f.enName) +
                             ",\"sensorVersion\":" + jsonText(f.version) + ",\"updataContent\":" +
                             jsonText(f.notes) + ",\"updataEnContent\":" + jsonText(f.enNotes) +
                             ",\"down_address\":" + jsonText("./sensor/" + f.filename) + "}}"};
        }
        return {200, "{\"error\":1}"};
    }
    if (key == "Buildmanual/check_manual") {
        const std::vector<SimManual>& list = manuals_[request.field("classify") == "2" ? 1 : 0];
        std::string result;
        for (const SimManual& m : list) {
            if (!result.empty()) result += ",";
            result += "{\"name\":" + jsonText(m.name) + ",\"enName\":" + jsonText(m.enName) +
                      ",\"type\":" + jsonText(m.type) +
                      ",\"down_address\":" + jsonText(url("/manual/" + m.type + ".zip")) +
                      ",\"thumbnail_address\":" + jsonText("./manual/thumb_" + m.type + ".png") +
                      ",\"version\":" + jsonText(m.version) + "}";
        }
        return {200, "{\"error\":0,\"info\":{\"total\":\"" + std::to_string(list.size()) + "\",\"result\":[" +
                         result + "]}}"};
    }
    if (key == "ProgramHall/get_category_list") {
        std::string list;
        for (const SimHallCategory& c : hall_) {
            if (!list.empty()) list += ",";
            list += "{\"type_id\":" + jsonText(c.typeId) + ",\"type_name\":" + jsonText(c.name) +
                    ",\"type_enName\":" + jsonText(c.enName) + "}";
        }
        return {200, "{\"result\":" +
                         jsonText(encodeMember("{\"error\":0,\"info\":{\"categoryLeft_result\":[" + list +
                                               "]}}")) +
                         "}"};
    }
    if (key == "ProgramHall/get_category_info") {
        constexpr std::size_t kPage = 8;
        const SimHallCategory* category = nullptr;
        for (const SimHallCategory& c : hall_)
            if (c.typeId == request.field("type_id")) category = &c;
        std::string list;
        std::size_t total = 0;
        if (category) {
            total = category->programs.size();
            const long page = std::strtol(request.field("page").c_str(), nullptr, 10);
            const std::size_t first = page > 0 ? static_cast<std::size_t>(page - 1) * kPage : total;
            for (std::size_t n = first; n < total && n < first + kPage; ++n) {
                const SimHallProgram& p = category->programs[n];
                if (!list.empty()) list += ",";
                list += "{\"service_id\":" + jsonText(p.serviceId) +
                        ",\"type_id\":" + jsonText(category->typeId) +
                        ",\"program_id\":" + jsonText(p.serviceId) + ",\"name\":" + jsonText(p.name) +
                        ",\"thumbnail_address\":" + jsonText(p.thumbnail) + "}";
            }
        }
        return {200, "{\"result\":" +
                         jsonText(encodeMember("{\"error\":0,\"info\":{\"category_total\":\"" +
                                               std::to_string(total) + "\",\"category_result\":[" + list +
                                               "]}}")) +
                         "}"};
    }
    if (key == "ProgramHall/downLoadProgram") {
        for (const SimHallCategory& c : hall_) {
            for (const SimHallProgram& p : c.programs) {
                if (p.serviceId != request.field("service_id")) continue;
                const std::string info =
                    "{\"service_id\":" + jsonText(p.serviceId) + ",\"name\":" + jsonText(p.name) +
                    ",\"json_str\":" + jsonText(p.json) + ",\"content\":" + jsonText(p.content) + "}";
                return {200,
                        "{\"result\":" + jsonText(encodeMember("{\"error\":0,\"info\":" + info + "}")) + "}"};
            }
        }
        return {200, "{\"result\":" + jsonText(encodeMember("{\"error\":1}")) + "}"};
    }
    if (key == "Sensor/check_all_update") {
        std::string info;
        for (const SimSensorFirmware& f : sensorFirmware_) {
            if (!info.empty()) info += ",";
            info += "{\"type\":" + jsonText(f.type) + ",\"sensorVersion\":" + jsonText(f.version) + "}";
        }
        return {200, "{\"error\":0,\"info\":[" + info + "]}"};
    }
    if (key == "Firmupgrade/check_update" || key == "OffRoadUpdate/check_update") {
        // Only the files newer than what the app says its controller holds, so a check
        // after an update finds nothing more to do.
        const std::map<std::string, std::string> installed = {{"1", request.field("version_bal")},
                                                              {"2", request.field("version_code")},
                                                              {"3", request.field("version_cc")}};
        std::string firm;
        std::size_t listed = 0;
        for (const SimFirmware& f : firmware_) {
            const auto sent = installed.find(f.id);
            if (sent != installed.end() && !newerVersion(f.version, sent->second)) continue;
            if (listed++ > 0) firm += ",";
            firm += "{\"id\":" + jsonText(f.id) + ",\"filename\":" + jsonText(f.filename) +
                    ",\"firmName\":" + jsonText(f.name) + ",\"firm_en_name\":" + jsonText(f.enName) +
                    ",\"firmVersion\":" + jsonText(f.version) + ",\"updataContent\":" + jsonText(f.notes) +
                    ",\"updataEnContent\":" + jsonText(f.enNotes) +
                    ",\"down_address\":" + jsonText("./firmware/" + f.filename) + "}";
        }
        return {200, "{\"error\":0,\"status\":\"" + std::string(listed == 0 ? "2" : "1") +
                         "\",\"info\":{\"firmNum\":" + std::to_string(listed) + ",\"firm\":[" + firm + "]}}"};
    }
    // The account's archive document: an upload replaces it whole, a fetch returns it
    // encoded (an account without one gets an empty document).
    if (key == "Archived/archivedProgram") {
        if (request.field("uuid").empty()) return {200, refusal(kErrorMissingField, "empty uuid")};
        archives_[request.field("uuid")] = request.field("content");
        writeUsersLocked();
        return {200, "{\"error\":0}"};
    }
    if (key == "Archived/archive_information") {
        if (request.field("uuid").empty()) return {200, refusal(kErrorMissingField, "empty uuid")};
        const auto stored = archives_.find(request.field("uuid"));
        const std::string content = stored == archives_.end() ? "{\"RootArray\":[]}" : stored->second;
        const std::string plain = "{\"error\":0,\"tag\":2,\"info\":{\"content\":" + jsonText(content) + "}}";
        return {200, "{\"result\":" + jsonText(encodeMember(plain)) + "}"};
    }
    if (key == "PrivacyPolicyVer/getVer") {
        const auto agreed = agreedVer_.find(request.field("uuid"));
        const bool current = agreed != agreedVer_.end() && agreed->second == policyVersion_;
        const std::string ver = agreed == agreedVer_.end() ? "0" : agreed->second;
        return {200, "{\"error\":0,\"new_ver\":" + jsonText(policyVersion_) + ",\"userinfo\":{\"ver\":" +
                         jsonText(ver) + ",\"is_agree\":\"" + (current ? "1" : "0") + "\"}}"};
    }
    if (key == "PrivacyPolicyVer/updateDate") {
        if (request.field("uuid").empty()) return {200, refusal(kErrorMissingField, "empty uuid")};
        agreedVer_[request.field("uuid")] = request.field("new_ver");
        writeUsersLocked();
        return {200, "{\"error\":0}"};
    }
    return {200, "{\"error\":0}"};
}

std::string MakerServer::wrongTypes(const std::string& key) const {
    if (key == "DornilUser/getUserInfo") return "{\"error\":0,\"info\":{\"uuid\":12345}}";
    if (key == "Notice/check_notice") return "{\"error\":\"0\",\"info\":{\"down_address\":7}}";
    if (key == "PrivacyPolicyVer/getVer")
        return "{\"error\":0,\"new_ver\":2,\"userinfo\":{\"ver\":1,\"is_agree\":true}}";
    return "{\"error\":\"0\",\"info\":\"none\"}";
}

void MakerServer::answer(const std::string& con, const std::string& act, int status,
                         const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[keyOf(con, act)] = {status, body};
}

void MakerServer::answerEncoded(const std::string& con, const std::string& act, int status,
                                const std::string& plain) {
    answer(con, act, status, "{\"result\":" + jsonText(encodeMember(plain)) + "}");
}

void MakerServer::setManuals(std::vector<SimManual> official, std::vector<SimManual> expert) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A list reply reads only the names: the files are kept with the served ones.
    for (std::vector<SimManual>* list : {&official, &expert}) {
        for (SimManual& m : *list) {
            for (const auto& [path, draw] : {std::pair{"/manual/" + m.type + ".zip", &m.package},
                                             std::pair{"/manual/thumb_" + m.type + ".png", &m.thumbnail}}) {
                files_.erase(path);
                withoutLength_.erase(path);
                drawn_[path] = std::move(*draw);
            }
            m.package = nullptr;
            m.thumbnail = nullptr;
        }
    }
    manuals_[0] = std::move(official);
    manuals_[1] = std::move(expert);
}

void MakerServer::setHall(std::vector<SimHallCategory> categories) {
    std::lock_guard<std::mutex> lock(mutex_);
    hall_ = std::move(categories);
}

std::string MakerServer::encodeMember(const std::string& plain) {
    char* digits = nullptr;
    orl_base64Encode(plain.data(), static_cast<unsigned>(plain.size()), &digits);
    std::string out = digits ? digits : "";
    std::free(digits);
    return out;
}

void MakerServer::setArchives(const std::string& uuid, const std::string& document) {
    std::lock_guard<std::mutex> lock(mutex_);
    archives_[uuid] = document;
    writeUsersLocked();
}

namespace {

// Far more than any account's programs; a bigger file is not one this server wrote.
constexpr off_t kUsersFileLimit = off_t{64} << 20;

using UserTable = std::map<std::string, std::string>;

void putTable(rapidjson::Writer<rapidjson::StringBuffer>& out, const char* name, const UserTable& table) {
    out.Key(name);
    out.StartObject();
    for (const auto& [key, value] : table) {
        out.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        out.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    out.EndObject();
}

// False when the member is missing or holds anything but texts.
bool takeTable(const rapidjson::Value& root, const char* name, UserTable* table) {
    const auto member = root.FindMember(name);
    if (member == root.MemberEnd() || !member->value.IsObject()) return false;
    for (const auto& entry : member->value.GetObject()) {
        if (!entry.value.IsString()) return false;
        (*table)[std::string(entry.name.GetString(), entry.name.GetStringLength())] =
            std::string(entry.value.GetString(), entry.value.GetStringLength());
    }
    return true;
}

}  // namespace

void MakerServer::keepUsersIn(const std::string& path) {
    UserTable uuids, agreed, archives;
    std::string text;
    struct stat st {};
    const bool present = ::stat(path.c_str(), &st) == 0;
    // An empty file holds nobody; anything else that cannot be taken whole is kept for the user.
    bool readable = !present || (S_ISREG(st.st_mode) && st.st_size == 0);
    if (present && !readable && S_ISREG(st.st_mode) && st.st_size <= kUsersFileLimit &&
        engine::FileUtils::getInstance()->getContents(path, &text)) {
        rapidjson::Document root;
        readable = jsonread::readJson(root, text) && root.IsObject() && takeTable(root, "uuids", &uuids) &&
                   takeTable(root, "agreed", &agreed) && takeTable(root, "archives", &archives);
    }
    if (!readable) {
        storedfile::keepAside(path);
        uuids.clear();
        agreed.clear();
        archives.clear();
        text.clear();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    usersFile_ = path;
    uuids_ = std::move(uuids);
    agreedVer_ = std::move(agreed);
    archives_ = std::move(archives);
    usersWritten_ = std::move(text);
}

void MakerServer::writeUsersLocked() {
    if (usersFile_.empty()) return;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    putTable(out, "uuids", uuids_);
    putTable(out, "agreed", agreedVer_);
    putTable(out, "archives", archives_);
    out.EndObject();
    const std::string text(buffer.GetString(), buffer.GetSize());
    if (text == usersWritten_) return;
    if (engine::AtomicFile::writeWhole(usersFile_, text.data(), text.size())) usersWritten_ = text;
}

std::string MakerServer::archivesOf(const std::string& uuid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = archives_.find(uuid);
    return found == archives_.end() ? std::string() : found->second;
}

void MakerServer::clearAnswer(const std::string& con, const std::string& act) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.erase(keyOf(con, act));
}

void MakerServer::fault(const std::string& con, const std::string& act, Fault fault) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (fault == Fault::None) {
            faults_.erase(keyOf(con, act));
        } else {
            faults_[keyOf(con, act)] = fault;
        }
    }
    changed_.notify_all();
}

void MakerServer::setFirmware(std::vector<SimFirmware> firmware) {
    std::lock_guard<std::mutex> lock(mutex_);
    firmware_ = std::move(firmware);
}

void MakerServer::setPackages(std::vector<SimPackage> packages) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const SimPackage& old : packages_) files_.erase(old.address);
    packages_ = std::move(packages);
    for (const SimPackage& p : packages_) {
        files_[p.address] = p.bytes;
        drawn_.erase(p.address);
    }
}

void MakerServer::setSensorFirmware(std::vector<SimSensorFirmware> firmware) {
    std::lock_guard<std::mutex> lock(mutex_);
    sensorFirmware_ = std::move(firmware);
}

void MakerServer::setSlowMillis(int millis) {
    std::lock_guard<std::mutex> lock(mutex_);
    slowMillis_ = millis;
}

void MakerServer::setHugeBytes(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    hugeBytes_ = bytes;
}

void MakerServer::setNotices(std::vector<SimNotice> notices) {
    std::lock_guard<std::mutex> lock(mutex_);
    notices_ = std::move(notices);
}

void MakerServer::setPolicyVersion(const std::string& version) {
    std::lock_guard<std::mutex> lock(mutex_);
    policyVersion_ = version;
}

void MakerServer::hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = true;
}

void MakerServer::release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        holding_ = false;
    }
    changed_.notify_all();
}

std::vector<ReceivedRequest> MakerServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::vector<std::string> MakerServer::bodies() const {
    std::vector<std::string> out;
    for (const ReceivedRequest& request : requests()) out.push_back(request.body);
    return out;
}

std::vector<ReceivedRequest> MakerServer::requestsOf(const std::string& con, const std::string& act) const {
    std::vector<ReceivedRequest> out;
    for (const ReceivedRequest& request : requests()) {
        if (request.con == con && request.act == act) out.push_back(request);
    }
    return out;
}

std::vector<std::string> MakerServer::bodiesOf(const std::string& con, const std::string& act) const {
    std::vector<std::string> out;
    for (const ReceivedRequest& request : requestsOf(con, act)) out.push_back(request.body);
    return out;
}

std::vector<std::string> MakerServer::actions() const {
    std::vector<std::string> out;
    for (const ReceivedRequest& request : requests()) out.push_back(keyOf(request.con, request.act));
    return out;
}

std::string MakerServer::uuidOf(const std::string& memberId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = uuids_.find(memberId);
    return found == uuids_.end() ? std::string() : found->second;
}

bool MakerServer::hasAgreed(const std::string& uuid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = agreedVer_.find(uuid);
    return found != agreedVer_.end() && found->second == policyVersion_;
}

void MakerServer::serveFile(const std::string& path, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = bytes;
    withoutLength_.erase(path);
    drawn_.erase(path);
}

void MakerServer::serveFileWithoutLength(const std::string& path, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = bytes;
    withoutLength_.insert(path);
    drawn_.erase(path);
}

void MakerServer::serveDrawnFile(const std::string& path, SimDrawnFile draw) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.erase(path);
    withoutLength_.erase(path);
    drawn_[path] = std::move(draw);
}

std::vector<std::string> MakerServer::fetched() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fetched_;
}

void MakerServer::clearReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
}

}  // namespace sim
