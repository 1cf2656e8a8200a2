#pragma once

#include "platform/DocumentOpener.h"

// The desktop's default viewer for the file's type.
class QtDocumentOpener : public DocumentOpener
{
public:
    bool open(const QString &path) override;
};
