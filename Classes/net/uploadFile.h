#pragma once
// The cube-photo upload: one multipart form POST of the six face photos to the server's
// second API host, which answers with the solving moves as text. The transfer runs on a
// thread of its own (10 s at most) so the screen keeps drawing; its outcome reaches the
// cube screen on the engine thread through the hooks the screen sets.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Ref.h"

class uploadFile : public engine::Ref {
public:
    static constexpr long kTimeoutSeconds = 10;
    static constexpr int kPhotoCount = 6;

    struct Hooks {
        // The server's solution text.
        std::function<void(std::string solution)> succeeded;
        // The server refused, or no usable reply came.
        std::function<void()> failed;
    };
    static Hooks& hooks();

    // One part of the form, in sending order.
    struct Part {
        std::string name;
        std::string value;  // the text, or the file's path for a picture
        bool file = false;
    };
    // The form for the paths and the user id at the given time (seconds since the epoch).
    static std::vector<Part> formParts(const std::vector<std::string>& paths, const std::string& userId,
                                       long long time);

    static uploadFile* GetInst();
    // Ends an upload still running (waits for it); the next GetInst makes a fresh one.
    static void destroyInstance();

    // Starts the upload; false (nothing sent) with fewer than six paths or while one runs.
    bool UpLoadFile(const std::vector<std::string>& paths, const std::string& userId);
    bool isUploading() const;
    // libcurl's receive callback: collects the reply, up to the server client's
    // cap for short replies.
    static std::size_t write_data(void* data, std::size_t size, std::size_t count, void* user);
    // The number of regular files directly in a folder.
    static int DirContainsFileNum(const std::string& folder);
    // What a reply means: true with the solution for "error" 0 and an "info" text (maybe empty);
    // false otherwise (also for a reply nested too deeply to read).
    static bool readReply(const std::string& body, std::string* solution);

    ~uploadFile() override;

private:
    uploadFile() = default;
    void transfer(std::vector<Part> parts, std::string url);

    static uploadFile* m_inst;
    mutable std::mutex m_mutex;
    std::thread m_thread;
    bool m_uploading = false;
};
