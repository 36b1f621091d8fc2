#pragma once
// What the touch layer tells the play layer: fingers came down (once per event, however many).

namespace flight {

class FlightOptionDelegate {
  public:
    virtual ~FlightOptionDelegate() = default;
    virtual void onTouch() = 0;
};

}  // namespace flight
