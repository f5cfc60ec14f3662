#pragma once
// A behaviour that writes every pointer event it gets as "<object>.<event>", with what the drag
// events carried: for the tests that route input to objects and replay scripted input.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace uitest {

class Probe : public engine::Behaviour,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerClickHandler,
              public engine::IBeginDragHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler {
public:
    explicit Probe(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(engine::PointerEventData& e) override {
        Note("begin");
        beginPress = e.pressPosition;
    }
    void OnDrag(engine::PointerEventData& e) override {
        Note("drag");
        dragged += e.delta;
    }
    void OnEndDrag(engine::PointerEventData& e) override {
        Note("end");
        endPosition = e.position;
    }
    engine::Vec2 dragged, beginPress, endPosition;

private:
    void Note(const char* what) { log_->push_back(gameObject().name + "." + what); }
    std::vector<std::string>* log_;
};

}  // namespace uitest
