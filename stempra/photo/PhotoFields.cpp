#include "photo/PhotoFields.h"

QString PhotoFields::camera() const
{
    // Most makers repeat their name, or its first word, at the start of the
    // model ("NIKON CORPORATION" / "NIKON D70").
    const QString brand = make.section(QLatin1Char(' '), 0, 0);
    if (make.isEmpty() || (!brand.isEmpty() && model.startsWith(brand, Qt::CaseInsensitive)))
        return model;
    if (model.isEmpty())
        return make;
    return make + QLatin1Char(' ') + model;
}
