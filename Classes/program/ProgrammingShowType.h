#pragma once

// A one-time tip a compiled program can ask for, shown after the download.
enum ProgrammingShowType : int {
    IOSLightShow = 0,  // text key "IOSLightShow"
    NoRecordShow = 1,  // text key "NoRecordShow"
};
