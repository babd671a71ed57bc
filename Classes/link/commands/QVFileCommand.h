#pragma once

#include <string>
#include <vector>

#include "link/commands/QVGroupCommand.h"

// A file as one data group: the resource is copied into the writable folder and
// cut into file data frames of 14 bytes each, the last one zero-padded, between a
// start and an end frame. The frames are reference counted like a group's members:
// the command holds one reference to each frame of its list.
class QVFileCommand : public QVGroupCommand {
public:
    explicit QVFileCommand(std::string name);
    ~QVFileCommand() override;

    // Copies the resource found for `name` to writable folder + name; true when at least one
    // byte was written. A resource that is not found leaves an empty copy. A name that would
    // leave the writable folder (absolute, "..", "\", control characters) copies nothing.
    bool copyFile(std::string name);
    long getFileByteSize();
    std::vector<unsigned char> getFileBinaryData();
    // Data frames the copy needs: its length / 14, plus one for a remainder.
    int getZuFromFile();
    // Data frame n (from 1): bytes 14(n-1) to 14n-1 of the copy, zeros past its end. The
    // caller owns the new command.
    QVCommand* getOneMessage(int n);
    // Appends a start frame, every data frame and an end frame to the command's list and
    // returns a copy of the whole list, each element with one more reference taken.
    std::vector<QVCommand*> toVectorCommands(int a, int b, int c, int d, int count);

    std::string getCopyPath() const { return m_copyPath; }

    // A relative path of plain names ("sensor/a.bin"), none of them "." or "..".
    static bool staysInFolder(const std::string& name);

private:
    static QVCommand* dataFrame(const std::vector<unsigned char>& bytes, int n);

    std::vector<QVCommand*> m_frames;
    std::string m_copyPath;
};
