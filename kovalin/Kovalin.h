#pragma once

#include "KovalinInterfaces.h"

#include <QFrame>

class QLabel;

// The progress bar: a textured bar growing from the left edge with the
// percentage reached written in the middle. It never paints pixels itself;
// it moves and sizes the stretched image shpBar and the label lblPerc.
class Kovalin : public QFrame, public KovalinPersist
{
    Q_OBJECT
    Q_INTERFACES(KovalinPersist)
    Q_CLASSINFO("ClassId", "{0959B639-6F2F-4BAA-B011-2A5B19436795}")
    Q_CLASSINFO("ProgId", "KovalinLib.Kovalin")
    Q_CLASSINFO("Interface", "{C04220EC-C288-4201-BFE3-CDE0DA9DD856}")
    Q_CLASSINFO("DispId:Max", "0x68030000")
    Q_CLASSINFO("DispId:Min", "0x68030001")
    Q_CLASSINFO("DispId:Value", "0x68030002")
    Q_CLASSINFO("DispId:ShowPercentage", "0x68030003")
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(bool ShowPercentage READ ShowPercentage WRITE setShowPercentage)

public:
    // site may be null: the control then behaves as at run time.
    Kovalin(QWidget *parent, KovalinSite *site);
    ~Kovalin() override;

    int Max() const { return m_Max; }
    int Min() const { return m_Min; }
    int Value() const { return m_Value; }
    bool ShowPercentage() const;

    // No put validates its argument. A put that fails sets lastError().
    void setMax(int value);
    void setMin(int value);
    void setValue(int value);
    void setShowPercentage(bool show);

    // The KovalinLib::Error of the latest put; a property write through the
    // meta-object system cannot return it, so a late-bound caller asks here.
    Q_INVOKABLE int lastError() const { return m_lastError; }

    void initNew() override;
    int load(const KovalinPropertyBag &bag) override;
    void save(KovalinPropertyBag &bag) const override;

    QSize sizeHint() const override;

    static int liveInstances();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int resizeHandling();
    int UpdateBar(const int &value);
    void centreLabel();
    void syncInnerArea();
    bool userMode() const;
    void notify(const QString &name);

    KovalinSite *m_site;
    QWidget *m_inner;  // the area inside the border; clips a bar longer than it
    QLabel *m_shpBar;  // stretched coral texture
    QLabel *m_lblPerc; // the percentage
    int m_Min = 0;
    int m_Max = 0;
    int m_Value = 0;
    int m_lastError = KovalinLib::NoError;
};
