// The touch room needs the whole game; the desktop's layer, fuzzed without
// it, has no touch screen: the touches it carries are always none.
#include "input/touch.h"

TouchCarry touchSave() { return TouchCarry{}; }
bool touchRestore(const TouchCarry& carry) { return touchCarryFits(carry); }
