#pragma once
// Calls into the Java class BluetoothUtils: the classic Bluetooth link to the
// main controller, and the unpacking of zip archives. Each function looks its
// static method up on every call; when the class or method is missing it
// calls nothing and gives the neutral result (nothing, false, empty text).
// Plain unmangled names, as the phone build exports them.
//
// Threads: engine thread, except CommonJNI_unzip, which unpack workers call too.
#include <string>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" {

void BluetoothJNI_startScan();
void BluetoothJNI_stopScan();
void BluetoothJNI_scanLeDevice(bool on);
// Java's answer is not used: the outcome arrives through the link's callbacks.
void BluetoothJNI_connect(std::string address);
void BluetoothJNI_resumeConnect(std::string address);
void BluetoothJNI_disconnect();
void BluetoothJNI_close();
// `frame` holds at least 20 bytes; exactly the first 20 reach Java.
void BluetoothJNI_writeDataToDevice(unsigned char* frame);
bool BluetoothJNI_writeDataToDeviceForResult(unsigned char* frame);
// `buffer` holds at least 100 bytes; Java gets a copy, nothing comes back.
void BluetoothJNI_readDataFromDevice(unsigned char* buffer);
bool BluetoothJNI_getDiscoverCompleteState();
std::string BluetoothJNI_getDeviceInfo();
bool BluetoothJNI_isBluetoothEnable();
void BluetoothJNI_enableBluetooth();
// Returns when Java has unpacked the archive (or refused it).
void CommonJNI_unzip(const char* zipPath, const char* destDir);

}  // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
