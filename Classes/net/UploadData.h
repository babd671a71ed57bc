#pragma once
// The archive sync between the saved-program table and the copy the server
// keeps for the signed-in account. This build has the local half only: the
// server requests (full upload, fetch and apply of a task) come with the
// server client, so a full upload reloads the table and a task is taken over
// and released without a request. Engine thread only.
#include <string>

#include "engine/Ref.h"

class UpDataType;

class UploadData : public engine::Ref {
public:
    static UploadData* getInstance();
    ~UploadData() override;

    // Reloads the saved-program list from the table.
    void upArchives();
    // Takes the task over and destroys it.
    void askArchives2(UpDataType* task);

    // The text of a reply member in the server's encoding: base-64 of the text's bytes,
    // in the build's digit order. The key is the signing word the server pairs with it;
    // this form does not use it. Empty when the text does not decode.
    static std::string orl_decode(const std::string& text, const std::string& key);
    // The inverse, as the server writes it.
    static std::string orl_encode(const std::string& text, const std::string& key);

private:
    UploadData() = default;
};
