#pragma once
// Calls into the Java sign-in kits: DornilLoginUtils (the firm's account) and
// QQLoginUtile (QQ and WeChat). The number is the account service's login
// type; results come back later through the sign-in natives. Missing class or
// method: nothing is called. Engine thread.
extern "C" {

void LoginJNI_DornilLogin(int n);
void BluetoothJNI_qqLoginUtils(int n);
void BluetoothJNI_qqSignOut(int n);
void BluetoothJNI_WeChatLoginUtils(int n);

}  // extern "C"
