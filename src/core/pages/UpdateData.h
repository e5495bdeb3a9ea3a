// A text that shows the coin or key total and refreshes whenever either changes. It listens
// only while visible and stops listening when hidden or destroyed, so no notification ever
// reaches a text that is gone.
#pragma once
#include "engine/Component.h"

class UpdateData : public zs::Cloneable<UpdateData> {
public:
    enum class Kind { Coins, Keys };
    Kind kind = Kind::Coins;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Refresh();
    UpdateData() = default;
    UpdateData(const UpdateData& o) : kind(o.kind) {}

private:
    int token_ = 0;
};
