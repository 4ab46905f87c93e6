#pragma once
#include "game/look/BZ_Customize.h"

// The look of a big zombie with one body "BigZombie" and a separate shirt "BigZombie_Shirt".
class BZ_CharCustomize : public BZ_Customize {
public:
    void charCustomize(int body, int top, int bottom) override;
};

// The level-of-detail layout: body meshes under "Geo/BigZombie", shirts under "Geo/BigZombieShirt".
class BZ_Char_Customize : public BZ_Customize {
public:
    engine::ModelRenderer* skinRend = nullptr; // the body mesh being set
    void charCustomize(int body, int top, int bottom) override;
};

// The body-parts layout: separate parts under "BigZombieParts".
class BZ_CharCustomizeBP : public BZ_Customize {
public:
    void charCustomize(int body, int top, int bottom) override;
};
