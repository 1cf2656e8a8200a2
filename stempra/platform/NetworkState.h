#pragma once

// Whether the computer is on-line, as the system sees it. Tests put a
// stand-in that says off-line in its place.
class NetworkState
{
public:
    enum class Reach
    {
        Offline,
        Online,
        Unknown
    };

    virtual ~NetworkState() = default;
    virtual Reach reach() const = 0;
};
