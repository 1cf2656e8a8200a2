#pragma once

#include "platform/NetworkState.h"

// Asks Qt's network-information backend (NetworkManager, GLib, ...). Only a
// definite "disconnected" counts as off-line: a machine on a local network
// may still reach the server, and a system without a backend can't tell.
class QtNetworkState : public NetworkState
{
public:
    Reach reach() const override;
};
