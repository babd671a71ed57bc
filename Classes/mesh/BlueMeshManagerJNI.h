#pragma once

// Calls into the Java mesh stack (class BlueMeshUtils). A missing class or method
// makes the call do nothing.
extern "C" {

// "disconnect" "()V": drops the link to the current module.
void BlueMeshManagerJNI_disconnect();
// "meshDestroy" "()V": tears the mesh stack down.
void BlueMeshManagerJNI_meshDestroy();

}  // extern "C"
