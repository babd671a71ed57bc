#pragma once

#include <array>
#include <string>

// Names shared by many modules: event names, keys of saved programs and blocks, folder
// names, the saved-program table's columns and the developer setting keys. All are built
// before the first frame and never change.

// Design resolution.
constexpr int kDesignWidth = 960;
constexpr int kDesignHeight = 540;

// Choice value of the slave-controller block meaning the host controller.
extern const std::string kHostComputer;

// Custom events.
extern const std::string kFinishCardByteCommandEvent;   // last program-download frame sent
extern const std::string kProgramDownloadFailedEvent;   // the controller refused or never took a download
extern const std::string kCallbackScreenVarValueEvent;  // variable report of a running program
extern const std::string kSensorAddEvent;               // a sensor was added
extern const std::string kSensorDeleteEvent;            // followed by the register id
extern const std::string kSensorShowLayerPrefix;        // name prefix of the sensor display layer

// Folder of the block editor's program files.
extern const std::string kProgrammingFileFolder;

// Keys of a saved block program.
extern const std::string kProgramKeyVer;
extern const std::string kProgramKeyPos;
extern const std::string kProgramKeyScale;
extern const std::string kProgramKeyElementGroup;
extern const std::string kProgramKeyElement;

// Keys of one block in a saved program.
extern const std::string kBlockKeyTypeName;
extern const std::string kBlockKeyNextE;
extern const std::string kBlockKeyProE;
extern const std::string kBlockKeyCenterE1;
extern const std::string kBlockKeyCenterE2;
extern const std::string kBlockKeyProCE1;
extern const std::string kBlockKeyProCE2;
extern const std::string kBlockKeyDefaultMap;
extern const std::string kBlockKeySelfMap;
extern const std::string kBlockKeyChangeMap;
extern const std::string kBlockKeyDefaultC;
extern const std::string kBlockKeyChangeC;

// The saved-program table and its columns.
extern const std::string kArchiveTable;
extern const std::string kArchiveColumnArchiveID;
extern const std::string kArchiveColumnServiceArchiveID;
extern const std::string kArchiveColumnArchiveName;
extern const std::string kArchiveColumnArchiveJSON;
extern const std::string kArchiveColumnCreateTime;
extern const std::string kArchiveColumnUniqueID;
// Member under which the archive sync's documents carry a program's statement text.
extern const std::string kArchiveSourceStatement;

// Key-value setting keys of the developer settings (release flags).
extern const std::string kSettingUserType;
extern const std::string kSettingVersionDivision;
extern const std::string kSettingConfigIsForceUpdataFirm;
extern const std::string kSettingConfigIsForceSensorUpdata;
extern const std::string kSettingIsDevelopmentBoard;

// Language folders indexed by the language number: 0 "ch/", 1 "en/".
extern const std::array<std::string, 2> kLanguageFolders;

// The programming registry's variable names, "A" to "N".
extern const std::array<std::string, 14> kVariableNames;
