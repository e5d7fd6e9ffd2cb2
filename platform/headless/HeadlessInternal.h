#pragma once
// Shared between the headless back end's own files.

namespace Plat {

void HeadlessResetDevice();
void HeadlessResetScript();
// Called at every PeekMessage: lets a running script feed the queue.
void HeadlessScriptStep();

} // namespace Plat
