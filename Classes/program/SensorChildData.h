#pragma once

#include <map>
#include <string>

class DataKeyName;

// The readings table of one sensor type: choice number -> entry (Index the
// reading number, -1 for an action; key name and suffix of the label; the
// value range as other data; type 1 for an action), plus the type's picture
// path relative to the skin folder. Owns its entries.
class SensorChildData {
public:
    explicit SensorChildData(std::string iconPath);
    virtual ~SensorChildData();
    SensorChildData(const SensorChildData&) = delete;
    SensorChildData& operator=(const SensorChildData&) = delete;

    virtual std::string getIconPath() const;
    virtual void setIconPath(std::string iconPath);

    // Filled by the store's builder; readers look a choice up before use.
    std::map<int, DataKeyName*> m_mapChildData;

private:
    std::string m_iconPath;
};
