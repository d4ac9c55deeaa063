#pragma once

#include "framework/core/Singleton.h"

#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace nk {

class EventTable;

template <typename T>
class Schema;

/// The murmur of the venue during Gameplay follows how crowded it is. Every few seconds
/// the characters of the scene are counted and the crowd is rated low, medium or high; the
/// sound manager is asked for the matching ambient ("Customers_" and the rating's name),
/// and asked again at a fixed interval. It runs from the start of Gameplay to the start
/// of the Outro, or until the manager goes.
class CustomerAmbientManager : public Singleton<CustomerAmbientManager> {
public:
    enum class CustomerDensity { low = 0, medium = 1, high = 2 };

    static constexpr std::string_view kAmbientPrefix = "Customers_";
    static constexpr double kRatingInterval = 3;    // seconds between two countings
    static constexpr double kFirstRepeatDelay = 1;  // seconds before the first repeated request

    static void Describe(Schema<CustomerAmbientManager>& schema);

    /// Characters per step of density.
    int threshold = 5;
    /// Seconds between two requests of the current ambient.
    int interval = 7;

    /// Hears the level's timelines; takes up a Gameplay already running.
    void Init() override;
    /// Starts the ratings and the repeated requests, and asks for the low murmur at once.
    void Begin();
    /// Stops both repetitions.
    void End();
    /// One counting and rating; a change of rating asks for its ambient.
    void UpdateStatus();
    /// Asks for the ambient of the latest rating.
    void UpdateLoop();

    /// The rating of `count` characters at `threshold` characters a step.
    static CustomerDensity Rate(int count, int threshold);
    static std::string AmbientId(CustomerDensity density);

    bool IsRunning() const { return _isRunning; }
    CustomerDensity CurrentDensity() const { return _currentDensity; }
    int CustomerCount() const { return _customerCount; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandleTimeline(const std::string& timelineType);

    bool _isRunning = false;
    bool _listening = false;
    CustomerDensity _currentDensity = CustomerDensity::low;
    CustomerDensity _previousDensity = CustomerDensity::high;
    int _customerCount = 0;
    TimerId _ratingTimer = 0;
    TimerId _loopTimer = 0;
};

}  // namespace nk
