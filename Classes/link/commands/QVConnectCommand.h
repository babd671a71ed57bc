#pragma once

#include "link/commands/QVCommand.h"

// The handshake frame (sent by the link with its checksum filled in).
class QVConnectCommand : public QVCommand {
public:
    QVConnectCommand() : QVCommand({0x01, 0x01, 0x00, eStateConnectCommand}) {}
};
