#pragma once
// Installs a server package (a zip archive) into its folder on the calling thread. Everything
// is checked before anything installed is touched: an archive that is missing, damaged or
// empty, that holds a name twice, a name that would leave the folder (absolute, "..", a
// link) or more than the unpack limits refuses the whole package. The archive is unpacked by
// the Java part into a staging folder beside the destination, every file is checked there
// against the size the archive lists, the files of the installed folder that the package does
// not bring are carried over, and the folder is swapped whole (engine/FolderSwap.h): a kill at
// any step leaves the old package or the new one.
#include <string>

#include "engine/FolderSwap.h"

class PackageInstall {
public:
    // False, with *error, when the package was refused; the installed folder is then unchanged.
    static bool run(const std::string& archive, const std::string& folder, std::string* error,
                    const engine::folderswap::StepCheck& step = nullptr);
    // Settles installs that a killed process left halfway under the writable folder.
    static void recoverAtLaunch();
};
