/*
 * Defines the string constants that the header declares extern, so that the program shares one
 * object for each name. The strings are built while the program starts, and C++ fixes no order
 * between source files for that, so the initialiser of a global in another file cannot rely on
 * them being ready.
 */
#include "app/base/GlobalConstants.h"

const std::string kHostComputer = "hostComputer";

const std::string kFinishCardByteCommandEvent = "FinishCardByteCommand";
// Event names begin with either a capital or a small letter, so take the constant instead of
// typing the text again.
const std::string kProgramDownloadFailedEvent = "programDownloadFailed";
const std::string kCallbackScreenVarValueEvent = "CallbackScreenVarValue";
const std::string kSensorAddEvent = "SensorAdd";
const std::string kSensorDeleteEvent = "sensorDelete";
// Ends in an underscore because it is only the beginning of a layer's name.
const std::string kSensorShowLayerPrefix = "SensorShowLayer_";

const std::string kProgrammingFileFolder = "programmingFile/";

// These texts are the keys inside programs already saved; with a changed value those entries would
// no longer be found.
const std::string kProgramKeyVer = "ver";
const std::string kProgramKeyPos = "pos";
const std::string kProgramKeyScale = "scale";
const std::string kProgramKeyElementGroup = "elementGroup";
const std::string kProgramKeyElement = "element";

const std::string kBlockKeyTypeName = "typeName";
const std::string kBlockKeyNextE = "nextE";
const std::string kBlockKeyProE = "proE";
const std::string kBlockKeyCenterE1 = "centerE1";
const std::string kBlockKeyCenterE2 = "centerE2";
const std::string kBlockKeyProCE1 = "proCE1";
const std::string kBlockKeyProCE2 = "proCE2";
const std::string kBlockKeyDefaultMap = "defaultMap";
const std::string kBlockKeySelfMap = "selfMap";
const std::string kBlockKeyChangeMap = "changeMap";
const std::string kBlockKeyDefaultC = "defaultC";
const std::string kBlockKeyChangeC = "changeC";

const std::string kArchiveTable = "ArchiveTable";
const std::string kArchiveColumnArchiveID = "ArchiveID";
const std::string kArchiveColumnServiceArchiveID = "ServiceArchiveID";
const std::string kArchiveColumnArchiveName = "ArchiveName";
const std::string kArchiveColumnArchiveJSON = "ArchiveJSON";
const std::string kArchiveColumnCreateTime = "CreateTime";
const std::string kArchiveColumnUniqueID = "UniqueID";
const std::string kArchiveSourceStatement = "sourceStatement";

const std::string kSettingUserType = "Setting_userType";
const std::string kSettingVersionDivision = "Setting_VersionDivision";
// The spelling is part of the key: changing one letter would address a different setting.
const std::string kSettingConfigIsForceUpdataFirm = "Setting_ConfigIsForceUpdataFirm";
const std::string kSettingConfigIsForceSensorUpdata = "Setting_ConfigIsForceSensorUpdata";
const std::string kSettingIsDevelopmentBoard = "Setting_IsDevelopmentBoard";

// Each name ends in a slash, so a file name can be appended directly.
const std::array<std::string, 2> kLanguageFolders = {"ch/", "en/"};

const std::array<std::string, 14> kVariableNames = {"A", "B", "C", "D", "E", "F", "G",
                                                    "H", "I", "J", "K", "L", "M", "N"};
