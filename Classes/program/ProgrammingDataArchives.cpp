/*
 * Searches the saved programs in memory one by one for a given server id.
 */
#include "config/DataBaseManage.h"
#include "program/ProgrammingData.h"

bool ProgrammingData::isDownloadByServiceID(int id) const {
    for (const ArchiveDataBase& saved : DataBaseManage::getInstance()->getArchiveData()) {
        if (saved.ServiceArchiveID == id) return true;
    }
    return false;
}
