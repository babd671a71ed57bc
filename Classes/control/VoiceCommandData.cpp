/*
 * Allocates chat entries, returning null when the object's own allocation fails.
 */
#include "control/VoiceCommandData.h"

#include <new>

VoiceCommandData* VoiceCommandData::create(const std::string& reply) {
    return new (std::nothrow) VoiceCommandData(reply);
}
