#pragma once
// The font of a designed window: the desktop's own, made smaller only where a label's design
// caption would not fit its design width (the designs were drawn for an 8-point font).

#include <QFont>

#include <span>

#include "forms/ControlSpec.h"
#include "ui/DesignScale.h"

namespace torvane {

QFont FontFittingCaptions(QFont font, std::span<const ControlSpec> controls,
                          const DesignScale& scale);

}  // namespace torvane
