/*
 * Hands the host new Kovalin controls and reports how many are alive.
 */
#include "KovalinPlugin.h"

#include "Kovalin.h"

QWidget *KovalinPlugin::createControl(QWidget *parent, KovalinSite *site)
{
    return new Kovalin(parent, site);
}

int KovalinPlugin::liveInstances() const
{
    return Kovalin::liveInstances();
}
