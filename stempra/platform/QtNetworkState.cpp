/*
 * Maps Qt's reachability to Reach, loading a reachability backend the first time one is needed.
 */
#include "platform/QtNetworkState.h"

#include <QNetworkInformation>

NetworkState::Reach QtNetworkState::reach() const
{
    // No backend loaded or loadable, or a backend without reachability, gives Unknown.
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return Reach::Unknown;
    if (!QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability))
        return Reach::Unknown;
    // Any reachability besides Disconnected and Unknown counts as online.
    switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return Reach::Offline;
    case QNetworkInformation::Reachability::Unknown:
        return Reach::Unknown;
    default:
        return Reach::Online;
    }
}
