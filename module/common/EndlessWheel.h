#pragma once
// Which entry of a list each card of an endless wheel shows, so that the entry at the wheel's
// front (under the marker, or the card facing the user) runs through the list in order, without
// a repeat or a skip, turning either way and for any length of list.
//
// - Each card keeps a step: how many rest positions the wheel turns counter-clockwise (the angle
//   growing) until that card stands at the front, counted from the deal; it shows entry
//   step mod count. So at a deal the front card shows entry 0, the cards that reach the front
//   turning counter-clockwise 1, 2, ..., and those that reach it turning clockwise count - 1,
//   count - 2, ...
// - A deal reads the steps off the wheel: each card counts from the front within the turn that
//   the load zone closes, so the card just past the zone on the counter-clockwise side is the
//   farthest ahead. A card standing in the zone is on the side the zone last sent it to.
// - A card handed on by the load zone has gone round: turning counter-clockwise it becomes the
//   farthest ahead of all cards (its step grows by the number of cards), clockwise the farthest
//   behind. A reversal inside the zone hands the card back the other way (WheelLoadZone), which
//   undoes the step; a card handed on again the same way (a zone that sees it anew after it was
//   hidden and shown) stays as it is.
// Cards are the wheel's children in child order; card 0 stands at the front at angle 0.
//
//   window.Deal(*wheel, cardTransforms, &zone->transform(),
//               [&](size_t i) { return zone->Holds(*cards[i]); }, zone->spinningState);
//   cards[i]->SetDataModel.Raise(list[window.Load(i, clockwise, int(list.size()))]);
#include <functional>
#include <vector>

namespace engine {
class Transform;
}

namespace qorvote {

class EndlessWheel {
public:
    // Steps for every card afresh from where the cards stand now. Without a zone the cards
    // count as if it stood opposite the front, between the last card of the first half and the
    // first of the second: cards 0 to n/2 - 1 ahead, the others behind.
    void Deal(const engine::Transform& wheel, const std::vector<const engine::Transform*>& cards,
              const engine::Transform* zone, const std::function<bool(size_t card)>& inZone, bool zoneClockwise);
    // The same layout with no geometry at hand (the twelve-card layout above).
    void DealInOrder(size_t cards);

    bool Dealt() const { return !steps_.empty(); }
    size_t Cards() const { return steps_.size(); }
    // The entry card `card` shows among `count` (0 for an empty list or an unknown card).
    int Entry(size_t card, int count) const;
    // The card passed the load zone turning this way: its next entry among `count`.
    int Load(size_t card, bool clockwise, int count);
    // The entries of the cards farthest ahead (counter-clockwise) and farthest behind.
    int Front(int count) const;
    int Back(int count) const;

    // x mod n in [0, n).
    static int Wrap(int x, int n) { return n <= 0 ? 0 : ((x % n) + n) % n; }

private:
    std::vector<int> steps_;
};

}  // namespace qorvote
