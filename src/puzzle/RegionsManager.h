// The painting screen's controller. It sits on the picture object beside the paint surface and
// owns everything on the screen that is not painting itself: colour buttons and the picker
// panel, the countdown and the result, saving and sharing the finished picture, hints and
// rewarded videos, the tutorial, and the animated reset of the view. Each feature lives in its
// own source file (RegionsManager*.cpp); this header is the one list of the controller's state.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "paint/ResultReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace hb::platform {
class Button;
class Camera;
class ColorPicker;
class GameObject;
class RectTransform;
class RenderTarget;
class Slider;
class Text;
class Texture;
class Transform;
class UiImage;
}  // namespace hb::platform

namespace hb {

class MobilePaint;

// Colour and progress of one region of a picture. Carried by the picture data, used by no
// behaviour of this screen.
struct Region {
  platform::Color32 regionColor;
  int coloredRegions = 0;
  int totalRegions = 0;
};

class RegionsInfo : public platform::Component {
 public:
  std::vector<Region> regions;
  std::string_view typeName() const override { return "RegionsInfo"; }
};

class RegionsManager : public platform::Component, public ResultReceiver {
 public:
  using GameObject = platform::GameObject;
  using Vec3 = platform::Vec3;

  // Seconds of rewarded bonus time, the speeds of the view reset, and the loading bar's time.
  static constexpr int kBonusSeconds = 15;
  static constexpr float kTickSeconds = 1.0f;  // one step of the clock
  static constexpr float kResetMoveSpeed = 750.0f;
  static constexpr float kResetZoomSpeed = 750.0f;
  static constexpr float kLoadingBarSeconds = 1.5f;
  static constexpr float kToastSeconds = 1.5f;
  // The side of the picture file the menu shows as a thumbnail.
  static constexpr int kPictureFileSide = 256;
  static constexpr int kViewRenderSide = 1024;
  // The hints' effects: how long regions blink and numbers stay, and how near (straight-line
  // distance in RGB) a colour button must come to a region's colour to be named by number.
  static constexpr float kBlinkSeconds = 2.0f;
  static constexpr float kBlinkRate = 2.5f;  // blinks a second
  static constexpr float kNumberSeconds = 5.0f;
  static constexpr float kCloseColour = 40.0f;

  // ---- Scene references and state, in the order of the game's design ----
  GameObject* loadedRegion = nullptr;  // carried, not used
  RegionsInfo* regionsInfo = nullptr;  // carried, not used

 private:
  int texWidth = 0;  // side of combinedTexture

 public:
  int currentTutorial = 0;
  int clickedUserHint = 0;
  MobilePaint* mPaintInstance = nullptr;
  Vec3 camDefaultPos;
  Vec3 colorSelectionPosition;
  float camDefaultSize = 0;
  // The finished painting at the surface's size over white: what share and gallery hand on.
  std::shared_ptr<platform::Texture> combinedTexture;
  bool isComplete = false;   // carried, not used
  bool waitForOther = false;
  bool anyColored = false;   // carried, not used
  std::shared_ptr<platform::RenderTarget> viewRender;
  float fontRatio = 0;       // carried, not used
  platform::Camera* render = nullptr;
  std::string numberFont;    // carried, not used
  platform::UiImage* loading = nullptr;
  platform::Button* videoBtn = nullptr;  // carried, not used
  platform::UiImage* brush = nullptr;
  std::array<std::string, 2> brushes;    // sprite names: flag off, flag on
  platform::ColorPicker* picker = nullptr;
  platform::RectTransform* regionButtonsContent = nullptr;
  platform::RectTransform* screenCentre = nullptr;
  platform::RectTransform* bannerSpace = nullptr;
  platform::RectTransform* resetCam = nullptr;  // carried, not used
  GameObject* colorButtonTemplate = nullptr;    // carried, not used
  GameObject* colorSelectionPanel = nullptr;
  GameObject* customButton = nullptr;
  GameObject* OriginalButton = nullptr;
  GameObject* colorSelectionText = nullptr;
  GameObject* completePanel = nullptr;
  GameObject* loadingPanel = nullptr;
  GameObject* tutorialPanel = nullptr;
  GameObject* watchVideo = nullptr;
  GameObject* toast = nullptr;
  GameObject* overlay = nullptr;
  GameObject* adBase = nullptr;
  std::vector<platform::Text*> userHints;  // by hint kind
  platform::Text* overallProgress = nullptr;  // carried, not used
  int buttonWidth = 0;                        // carried, not used
  int spacing = 0;                            // carried, not used
  platform::UiImage* ColorIndicator = nullptr;

 private:
  GameObject* selectedColorButton = nullptr;

 public:
  std::vector<platform::UiImage*> ColorModeIcons;  // carried, not used

 private:
  bool IsGlitterMode = false;  // carried, not used

 public:
  std::shared_ptr<platform::Texture> GameIcon;
  platform::Text* TimeText = nullptr;
  platform::Slider* TimerSlider = nullptr;

 private:
  int TimeNow = 60;

 public:
  GameObject* TimeBonus = nullptr;
  GameObject* PuzzleCompletionPanel = nullptr;
  std::vector<GameObject*> Stars;
  std::array<std::string, 2> Messages;  // sprite names: 0 two or three stars, 1 one star
  platform::UiImage* PuzzleMessage = nullptr;
  std::array<std::string, 2> MessageTexts;  // what the ribbon says, in the order of Messages
  platform::Text* PuzzleMessageText = nullptr;
  platform::Transform* CenterOfScreen = nullptr;
  platform::Transform* OutOfScreen = nullptr;
  GameObject* NextPuzzleButton = nullptr;
  GameObject* DoneeButton = nullptr;
  GameObject* GetBonusTime = nullptr;

 private:
  int getStars = 1;

 public:
  bool SelfDone = false;

  // The tutorial's paging button, for presses that arrive without a selected control (a
  // script's direct click); a player's tap always selects it first.
  GameObject* tutorialButton = nullptr;
  // Takes back the last stroke; dimmed when there is none to take back.
  platform::Button* undoButton = nullptr;
  // Anchored positions the toast may take, in order of preference: it takes the first where it
  // hides no control.
  std::vector<platform::Vec2> toastPlaces;
  // The blink hint's layer over the picture: a quad on the picture's quad whose texture marks
  // the regions to blink (hidden when no blink runs), and the tint those marks take.
  GameObject* blinkOverlay = nullptr;
  platform::Color blinkTint{1.0f, 0.25f, 0.55f, 0.85f};
  // Where the number hint's labels go: a node of the canvas drawn before every control, so
  // the labels lie on the picture and under the screen's bars and buttons.
  GameObject* hintLabels = nullptr;
  float hintLabelSize = 76;  // reference units

  // ---- Screen start and main loop ----
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  std::string_view typeName() const override { return "RegionsManager"; }
  void dumpState(nlohmann::json& out) const override;

  void loadMainScene();
  void onBackClick();

  // ---- Colour buttons and palette ----
  void SetColor();
  void ShowColorPallete();
  void HideColorPallete();
  void palletColorChanged(platform::ColorPicker* picker);
  void ResetAllColorButtons();
  void selectBrushMode();

  // ---- Timer, bonus time and stars ----
  void DonePaint();
  void ShowResult(int stars) override;
  void ShowGetBonusTimePanel();
  void GetTimeBonus();
  void hideGetBonusTimePanel();

  // ---- Completion, saving and the next picture ----
  void Done();
  void BackToColoring();
  void onShareDownloadClick(int mode);
  void ShareGame();
  void RestartPuzzle();
  void NextPuzzle();
  void onRateClick();
  void onLikeClick();

  // ---- Hints, rewarded videos and tutorial ----
  // A hint button: with hints of its kind left, uses one (0 fills the largest region still
  // wrong, 1 blinks the regions still wrong, 2 numbers every region); with none, remembers
  // which counter the next video refills and offers the video.
  void onHintClick(int hintType);
  void onWatchVideo();
  void onNotNow();
  void showTutorial();
  void onShowNextTutorialClick();

  // ---- View reset ----
  void resetCamera();

  // ---- Undo ----
  // The undo button; Ctrl+Z does the same without the click.
  void onUndoClick();

  // Read-outs for dumps, tests and the benchmark.
  int timeNow() const { return TimeNow; }
  int stars() const { return getStars; }
  GameObject* selectedButton() const { return selectedColorButton; }
  const std::vector<std::string>& toastsShown() const { return toastsShown_; }
  // The picture file last saved, once it is on disk; empty before.
  const std::string& pictureFile() const { return lastPictureFile_; }
  // Whether the colour-selection panel stands open (at the overlay, within 0.01 in x and y).
  bool colorSelectionOpen() const;

 private:
  // Screen start and main loop.
  void layOutScreen();
  // The share image (combinedTexture) and the finished-picture view's target (viewRender).
  void makeImages();
  void getReadyForLoadScene();
  void panelAction(bool status);
  void showToast(std::string msg);
  platform::Routine showToastRoutine(std::string msg);
  platform::Routine hideToast(float delay);
  void placeToast();
  platform::Routine loadScene();
  void playSound(int index);
  void designEvent(std::string_view name);

  // Colour buttons and palette.
  platform::Routine showColorSelectionUI(Vec3 destination);
  platform::Routine showColorSelectionUIOthers(float scale, float delay);

  // Timer, bonus time and stars.
  void showMessage(int which);  // the result's ribbon: 0 well done, 1 try again
  void StartTimer();
  void TimeCount();
  void rewardTime(bool isCompleted);
  void AnimateStars();
  platform::Routine ShowStars(int currentStar, int TotalStars);

  // Completion, saving and the next picture.
  platform::Routine combineTextures(int Mode);
  void writePictureFile();
  void refreshCombinedTexture();
  void OnScreenshotSaved(const std::string& status);
  platform::Routine ShowCompletionImage();
  platform::Routine HideCompletionImage();
  platform::Routine ReloadScene();

  // Hints and tutorial.
  // Does hint `hintType`'s effect; false when it has nothing to do (the hint is then kept).
  bool useHint(int hintType);
  bool floodFillHint();
  bool blinkHint();
  bool numberHint();
  platform::Routine blinkRegions(float seconds);
  platform::Routine showRegionNumbers(float seconds);
  void makeRegionLabel(std::uint32_t label, const std::vector<platform::Color32>& buttons);
  void placeRegionLabels();
  bool blinking_ = false, numbersShown_ = false;
  // The regions labelled by the number hint, by label object, in creation order.
  std::vector<std::pair<GameObject*, std::uint32_t>> regionLabels_;
  void showWatchVideo();
  void videoCallback(bool isCompleted);
  void hideTutorial();
  // Done pressed, or the time ran out with no bonus time since.
  bool pictureRated() const { return SelfDone || TimeNow <= 0; }

  // Relaxed mode and the clock under a video.
  void startRelaxed();
  void holdClockUnderVideo();
  bool relaxedMode_ = false;  // no clock on this screen
  bool clockHeld_ = false;    // the clock ran when a video covered the screen

  // Undo.
  bool undoStroke();
  void refreshUndoButton();

  // View reset.
  void moveCamera(Vec3 targetPosition, float targetZoom);
  platform::Routine MoveOverSpeed(platform::Transform* objectToMove, Vec3 end, float speed);
  platform::Routine MoveOverSize(Vec3 target, Vec3 end, float speed);

  std::vector<std::string> toastsShown_;
  std::string lastPictureFile_;  // the picture file written last, once on disk (for dumps)
  // The view reset's two halves under way (the picture's glide, the zoom's).
  platform::RoutineHandle resetMove_, resetZoom_;
  // The finished-picture view's opening or closing under way: the other one stops it.
  platform::RoutineHandle completionImageRoutine_;
};

}  // namespace hb
