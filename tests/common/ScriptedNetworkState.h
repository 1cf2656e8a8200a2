#pragma once

#include "platform/NetworkState.h"

// Says whatever the test wants about the network.
class ScriptedNetworkState : public NetworkState
{
public:
    Reach reach() const override { return answer; }
    Reach answer = Reach::Online;
};
