// Control lists (every window keeps its controls in one), check groups and
// radio groups.
#include <cstdlib>

#include "engine/VEXILGUI.h"
#include "engine/guiprivate.h"
#include "engine/lowlevel.h"

// Containers start with zeroed geometry. Their head's X field then serves as the member count, as
// the add functions below use it.
static void InitContainer(TControl* c, uint8_t kind)
{
    InitControlHead(c, kind, CS_NORMAL, 0, 0, 0, 0);
}

// Records the owner, the link kind and the slot. Radio groups later take the chosen slot from
// Index.
static void Adopt(TControl* container, TControl* c, int index)
{
    c->Parent = container;
    c->ParentLink = LINK_LIST;
    c->Index = index;
}

// ---- lists --------------------------------------------------------------------------------

TControlList* NewControlList()
{
    auto* l = static_cast<TControlList*>(std::calloc(1, sizeof(TControlList)));
    if (l) InitContainer(&l->Head, CTL_LIST);
    return l;
}

int AddToControlList(TControlList* list, TControl* c)
{
    // Returns -1 for a null list or control, or when the list is full, and 0 once the control is
    // stored.
    if (!list || !c) return -1;
    // Full lists refuse the control rather than run past their table.
    if (list->Head.X >= LIST_MAX_MEMBERS) return -1;
    // The count doubles as the next free slot, so members stay in insertion order.
    int i = list->Head.X++;
    list->Members[i] = c;
    Adopt(&list->Head, c, i);
    return 0;
}

int IsInControlList(const TControlList* list, const TControl* c)
{
    if (!list || !c) return 0;
    // Every slot is scanned, not only the counted ones, so null slots simply never match.
    for (auto* m : list->Members)
        if (m == c) return 1;
    return 0;
}

int DrawControlList(TControlList* list)
{
    // Returns -1 without drawing for a null list or any state ordered below CS_INERT.
    if (!list || list->Head.State < CS_INERT) return -1;
    for (int i = 0; i < list->Head.X && i < LIST_MAX_MEMBERS; ++i) {
        TControl* c = list->Members[i];
        if (!c) continue;
        // Hot spots and unknown kinds have nothing drawn here. Nested lists recurse.
        switch (c->Kind) {
        case CTL_BUTTON: DrawButton(reinterpret_cast<TPushButton*>(c)); break;
        case CTL_POLYGON: DrawPolygonButton(reinterpret_cast<TPolygonButton*>(c)); break;
        case CTL_SPIN: DrawSpinArrows(reinterpret_cast<TSpinArrows*>(c)); break;
        case CTL_ENTRY: DrawTextEntry(reinterpret_cast<TTextEntry*>(c)); break;
        case CTL_SCROLLBAR: DrawScrollBar(reinterpret_cast<TScrollBar*>(c)); break;
        case CTL_CHECKGROUP: DrawCheckGroup(reinterpret_cast<TCheckGroup*>(c)); break;
        case CTL_RADIOGROUP: DrawRadioGroup(reinterpret_cast<TRadioGroup*>(c)); break;
        case CTL_LIST: DrawControlList(reinterpret_cast<TControlList*>(c)); break;
        default: break;
        }
    }
    return 0;
}

// Returns the first member, in insertion order, that reports a hit, descending into nested lists
// and groups. A hidden list hits nothing.
TControl* HitControlList(TControlList* list, int mode, int x, int y)
{
    if (!list || list->Head.State == CS_HIDDEN) return nullptr;
    for (int i = 0; i < list->Head.X && i < LIST_MAX_MEMBERS; ++i) {
        TControl* c = list->Members[i];
        if (!c) continue;
        TControl* hit = nullptr;
        switch (c->Kind) {
        case CTL_HOTSPOT: hit = reinterpret_cast<TControl*>(HitHotSpot(reinterpret_cast<THotSpot*>(c), mode, x, y)); break;
        case CTL_BUTTON: hit = HitButton(reinterpret_cast<TPushButton*>(c), mode, x, y); break;
        case CTL_POLYGON: hit = HitPolygonButton(reinterpret_cast<TPolygonButton*>(c), mode, x, y); break;
        case CTL_SPIN: hit = HitSpinArrows(reinterpret_cast<TSpinArrows*>(c), mode, x, y); break;
        case CTL_ENTRY: hit = HitTextEntry(reinterpret_cast<TTextEntry*>(c), mode, x, y); break;
        case CTL_SCROLLBAR: hit = HitScrollBar(reinterpret_cast<TScrollBar*>(c), mode, x, y); break;
        case CTL_CHECKGROUP: hit = HitCheckGroup(reinterpret_cast<TCheckGroup*>(c), mode, x, y); break;
        case CTL_RADIOGROUP: hit = HitRadioGroup(reinterpret_cast<TRadioGroup*>(c), mode, x, y); break;
        case CTL_LIST: hit = HitControlList(reinterpret_cast<TControlList*>(c), mode, x, y); break;
        default: break;
        }
        if (hit) return hit;
    }
    return nullptr;
}

// Frees a control of any kind a screen or list may hold; groups and lists
// free their members, then their records. False for a kind it does not know
// (radio buttons belong to their group).
bool FreeOwnedControl(TControl* c)
{
    // Groups and lists first free their members through their own free function, then their record
    // goes to FreeMemory. The simple kinds return straight after their own free function.
    switch (c->Kind) {
    case CTL_HOTSPOT: FreeHotSpot(reinterpret_cast<THotSpot*>(c)); return true;
    case CTL_BUTTON: FreeButton(reinterpret_cast<TPushButton*>(c)); return true;
    case CTL_POLYGON: FreePolygonButton(reinterpret_cast<TPolygonButton*>(c)); return true;
    case CTL_SPIN: FreeSpinArrows(reinterpret_cast<TSpinArrows*>(c)); return true;
    case CTL_ENTRY: FreeTextEntry(reinterpret_cast<TTextEntry*>(c)); return true;
    case CTL_SCROLLBAR: FreeScrollBar(reinterpret_cast<TScrollBar*>(c)); return true;
    case CTL_CHECKGROUP: FreeCheckGroup(reinterpret_cast<TCheckGroup*>(c)); break;
    case CTL_RADIOGROUP: FreeRadioGroup(reinterpret_cast<TRadioGroup*>(c)); break;
    case CTL_LIST: FreeControlList(reinterpret_cast<TControlList*>(c)); break;
    // Check boxes and radio buttons land here, because their groups own them.
    default: return false;
    }
    FreeMemory(c);
    return true;
}

void FreeControlList(TControlList* list)
{
    if (!list) return;
    for (int i = 0; i < LIST_MAX_MEMBERS; ++i) {
        TControl* c = list->Members[i];
        if (!c) continue;
        // A refused control keeps its slot.
        if (!FreeOwnedControl(c)) continue; // not the list's to free
        list->Members[i] = nullptr;
    }
    // The count is reset regardless, so the list can be refilled. The record itself is freed only
    // when it is nested in another container.
    list->Head.X = 0;
}

// ---- check groups ------------------------------------------------------------------------------

TCheckGroup* NewCheckGroup()
{
    auto* g = static_cast<TCheckGroup*>(std::calloc(1, sizeof(TCheckGroup)));
    if (g) InitContainer(&g->Head, CTL_CHECKGROUP);
    return g;
}

int AddCheckBox(TCheckGroup* g, TPushButton* b)
{
    if (!g || !b || g->Head.X >= GROUP_MAX_MEMBERS) return -1;
    int i = g->Head.X++;
    g->Members[i] = b;
    // Retagging the button makes FreeOwnedControl refuse it elsewhere, leaving its freeing to
    // FreeCheckGroup.
    b->Head.Kind = CTL_CHECKBOX;
    Adopt(&g->Head, &b->Head, i);
    return 0;
}

int ToggleCheckBox(TCheckGroup* g, TPushButton* b)
{
    if (!g || !b) return -1;
    // Only a selected box becomes normal. Any other state, hidden included, becomes selected and
    // is redrawn.
    b->Head.State = b->Head.State == CS_SELECTED ? CS_NORMAL : CS_SELECTED;
    DrawButton(b);
    return 0;
}

int IsCheckBoxChecked(TCheckGroup* g, TPushButton* b)
{
    (void)g;
    // Checked means the button's state is exactly CS_SELECTED. The group is not consulted.
    return b && b->Head.State == CS_SELECTED ? 1 : 0;
}

int DrawCheckGroup(TCheckGroup* g)
{
    if (!g || g->Head.State < CS_INERT) return -1;
    for (int i = 0; i < g->Head.X && i < GROUP_MAX_MEMBERS; ++i)
        if (g->Members[i]) DrawButton(g->Members[i]);
    return 0;
}

TControl* HitCheckGroup(TCheckGroup* g, int mode, int x, int y)
{
    if (!g || g->Head.State == CS_HIDDEN) return nullptr;
    for (int i = 0; i < g->Head.X && i < GROUP_MAX_MEMBERS; ++i)
        if (TControl* hit = HitButton(g->Members[i], mode, x, y)) return hit;
    return nullptr;
}

void FreeCheckGroup(TCheckGroup* g)
{
    if (!g) return;
    for (auto*& b : g->Members) {
        FreeButton(b);
        b = nullptr;
    }
    g->Head.X = 0;
}

// ---- radio groups --------------------------------------------------------------------------------

TRadioGroup* NewRadioGroup()
{
    auto* g = static_cast<TRadioGroup*>(std::calloc(1, sizeof(TRadioGroup)));
    if (!g) return nullptr;
    InitContainer(&g->Head, CTL_RADIOGROUP);
    // KeepOne set means clicking the chosen button keeps it chosen. Chosen -1 means nothing is
    // chosen.
    g->KeepOne = 1;
    g->Chosen = -1;
    return g;
}

int AddRadioButton(TRadioGroup* g, TPushButton* b)
{
    if (!g || !b || g->Head.X >= GROUP_MAX_MEMBERS) return -1;
    int i = g->Head.X++;
    g->Members[i] = b;
    b->Head.Kind = CTL_RADIO;
    Adopt(&g->Head, &b->Head, i);
    // A button added already selected becomes the choice, and a later selected one replaces it.
    if (b->Head.State == CS_SELECTED) g->Chosen = i;
    return 0;
}

TPushButton* GetRadioSelection(const TRadioGroup* g)
{
    // An out-of-range Chosen yields no selection rather than an index past the table.
    if (!g || g->Chosen < 0 || g->Chosen >= GROUP_MAX_MEMBERS) return nullptr;
    return g->Members[g->Chosen];
}

int GetRadioIndex(const TRadioGroup* g)
{
    return g ? g->Chosen : -1;
}

// Changes states and Chosen without drawing. A hidden previous choice stays hidden. Chosen comes
// from the button's Index, which is its slot in this group only if it was added here.
void SetRadioSelection(TRadioGroup* g, TPushButton* b)
{
    if (!g) return;
    if (TPushButton* cur = GetRadioSelection(g)) {
        if (cur->Head.State != CS_HIDDEN) cur->Head.State = CS_NORMAL;
    }
    g->Chosen = -1;
    if (b) {
        g->Chosen = b->Head.Index;
        b->Head.State = CS_SELECTED;
    }
}

void SelectRadioButton(TRadioGroup* g, TPushButton* b)
{
    if (!g) return;
    TMwPortState saved;
    // Port state is saved around the redraws so that pen and pattern changes do not leak to the
    // caller.
    MW_SavePortState(&saved);
    TPushButton* cur = GetRadioSelection(g);
    if (!b) {
        if (cur) {
            cur->Head.State = CS_NORMAL;
            DrawButton(cur);
        }
        g->Chosen = -1;
    } else if (b == cur && !g->KeepOne) {
        b->Head.State = CS_NORMAL;
        DrawButton(b);
        g->Chosen = -1;
    } else {
        // Reselecting the chosen button draws it normal and then selected again.
        if (b == cur) {
            b->Head.State = CS_NORMAL;
            DrawButton(b);
        } else if (cur) {
            cur->Head.State = CS_NORMAL;
            DrawButton(cur);
        }
        b->Head.State = CS_SELECTED;
        DrawButton(b);
        g->Chosen = b->Head.Index;
    }
    MW_RestorePortState(&saved);
}

int DrawRadioGroup(TRadioGroup* g)
{
    // Unlike the check group, the state is read through GetControlState.
    if (!g || GetControlState(&g->Head) < CS_INERT) return -1;
    for (int i = 0; i < g->Head.X && i < GROUP_MAX_MEMBERS; ++i)
        if (g->Members[i]) DrawButton(g->Members[i]);
    return 0;
}

TControl* HitRadioGroup(TRadioGroup* g, int mode, int x, int y)
{
    if (!g || g->Head.State == CS_HIDDEN) return nullptr;
    for (int i = 0; i < g->Head.X && i < GROUP_MAX_MEMBERS; ++i)
        if (TControl* hit = HitButton(g->Members[i], mode, x, y)) return hit;
    return nullptr;
}

void FreeRadioGroup(TRadioGroup* g)
{
    if (!g) return;
    for (auto*& b : g->Members) {
        FreeButton(b);
        b = nullptr;
    }
    g->Head.X = 0;
    // The choice is cleared so that GetRadioSelection finds nothing in the emptied group.
    g->Chosen = -1;
}
