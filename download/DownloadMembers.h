// The two download commands of the main window differ only in what they tell
// the drive and in their status texts; everything else is one procedure.
#pragma once

#include "commands/DownloadCommands.h"

#include <string_view>

namespace download {

struct DownloadMember {
    commands::DownloadKind kind;
    std::string_view startText;
    std::string_view endText;
};

// The overlay's end text carries a BEL (byte 7) before "...".
inline constexpr DownloadMember kOverlayMember{commands::DownloadKind::Overlay,
                                               "加载 Overlay覆盖...", "加载工厂 Overlay 覆盖\a..."};
inline constexpr DownloadMember kCertTableMember{commands::DownloadKind::CertTable,
                                                 "加载 CERT Table...", "加载工厂 CERT Table..."};

} // namespace download
