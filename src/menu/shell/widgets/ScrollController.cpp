/*
 * Supplies the position controller that a scroll list's Construct asks for.
 */
#include "menu/shell/widgets/ScrollController.h"

#include "engine/di/DiContainer.h"

namespace VT {

void ScrollableWindowInstaller::InstallBindings() {
    Container().Bind<IScrollPositionController>().FromComponentOnAsker();
}

} // namespace VT
