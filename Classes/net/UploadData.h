#pragma once
// The archive sync between the saved-program table and the copy the server
// keeps for the signed-in account. This build has the local half only: the
// server requests (full upload, fetch and apply of a task) come with the
// server client, so a full upload reloads the table and a task is taken over
// and released without a request. Engine thread only.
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

private:
    UploadData() = default;
};
