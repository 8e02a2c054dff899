// The writing routines of the sprite records, one per shape index.
#pragma once

#include "shaping/shapes.h"

namespace taro {

void WriteShape0(SpriteSlot& slot);
void WriteShape1(SpriteSlot& slot);
void WriteShape2(SpriteSlot& slot);
void WriteShape3(SpriteSlot& slot);
void WriteShape4(SpriteSlot& slot);
void WriteShape5(SpriteSlot& slot);
void WriteShape6(SpriteSlot& slot);
void WriteShape7(SpriteSlot& slot);
void WriteShape8(SpriteSlot& slot);
void WriteShape9(SpriteSlot& slot);
void WriteShape10(SpriteSlot& slot);
void WriteShape11(SpriteSlot& slot);
void WriteShape12(SpriteSlot& slot);
void WriteShape13(SpriteSlot& slot);

}  // namespace taro
