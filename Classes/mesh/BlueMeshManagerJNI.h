#pragma once
// Calls into the Java mesh stack: each calls one static method of the Java class BlueMeshUtils.
// A missing class or method makes the call do nothing and answer -1 (integer methods) or false
// (boolean methods). Engine thread only. Mesh addresses cross as Java shorts (0xFFFF is -1).
extern "C" {

int BlueMeshManagerJNI_init();
bool BlueMeshManagerJNI_initBle();
bool BlueMeshManagerJNI_checkPermission();
void BlueMeshManagerJNI_startScan(const char* filter, bool flag);
void BlueMeshManagerJNI_stopScan();
void BlueMeshManagerJNI_connect(const char* address);
void BlueMeshManagerJNI_disconnect();
void BlueMeshManagerJNI_meshDestroy();
int BlueMeshManagerJNI_addConfigurationClient();
void BlueMeshManagerJNI_inviteStartProvision(const char* address, const unsigned char* uuid, int unicast);
int BlueMeshManagerJNI_getCompositionData(const char* address, int unicast);
int BlueMeshManagerJNI_addDevKey(const unsigned char* key, int unicast);
int BlueMeshManagerJNI_deleteDevKey(int unicast);
int BlueMeshManagerJNI_addAppKey(const char* address, int unicast);
void BlueMeshManagerJNI_bindModel(const char* address, int unicast);
int BlueMeshManagerJNI_bindOrloModel();
void BlueMeshManagerJNI_provData(int type, int destination, const unsigned char* bytes, int length);
void BlueMeshManagerJNI_sendData(int destination, const unsigned char* bytes, int length);
void BlueMeshManagerJNI_addSubscription(int unicast, int element, int group);
void BlueMeshManagerJNI_deleteSubscription(int unicast, int element, int group);
void BlueMeshManagerJNI_deleteAllSubscription(int unicast, int element);
void BlueMeshManagerJNI_getVendorModelSubscription(int unicast);
void BlueMeshManagerJNI_readStatus();
void BlueMeshManagerJNI_setBinFilePath(const char* path);
void BlueMeshManagerJNI_setOtaBinFileRaw(const unsigned char* bytes, int length);
void BlueMeshManagerJNI_StartOTAUpdate();
bool BlueMeshManagerJNI_checkIsOTAing();
void BlueMeshManagerJNI_doApply();
void BlueMeshManagerJNI_vibrate(int milliseconds);
// The activity's "clearAllCache" "(Ljava/lang/String;)V".
void BlueMeshManagerJNI_clearAllData(const char* text);

}  // extern "C"
