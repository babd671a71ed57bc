#include "mesh/WirelessBlueToothPlugin.h"

#include "mesh/BlueMeshManagerJNI.h"

void WirelessBlueToothPlugin::disconnect() { BlueMeshManagerJNI_disconnect(); }

void WirelessBlueToothPlugin::meshDestroy() { BlueMeshManagerJNI_meshDestroy(); }
