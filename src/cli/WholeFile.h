// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file whole or not at all.
#pragma once

#include <QString>
#include <string>

namespace cli {

// Writes `bytes` to `path` whole: into a new file beside it (made exclusively, so that no link
// is followed), every write and the flush to the disk checked, then renamed over the path
// itself, which replaces a file or a link there rather than following it. What stood at the
// path stays whole until the new file is; a file's permissions are kept. Returns the reason it
// failed, or a null text; a folder that refuses a new file is named.
//   ("r.html" on a full disk) -> "No space left on device", r.html as it was
QString WriteWhole(const QString& path, const std::string& bytes);

}  // namespace cli
