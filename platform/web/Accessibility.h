// The page's accessibility for the board: the bridge that puts the published board's cells and
// announcements into the page.
#pragma once

namespace WebBackend {
// Installs the bridge; once, when the toolkit starts.
void StartAccessibility();
} // namespace WebBackend
