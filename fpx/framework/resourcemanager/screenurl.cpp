/*
 * Maps operations on a screen to named resource packages of ResourceManager and keeps no screen
 * data of its own. Single-screen calls go straight to prepareWithPlaceholder, the screen id
 * filling "id", and hand back its return value. Get forms that take a result map and a flag drop
 * the map and pass on to the shorter forms. The group forms meet in putGroupSync, which prepares a
 * package per screen and then spins a local event loop until a timer ends it. The length of that
 * wait is the one piece of shared state. A last block of operations returns false without calling
 * out.
 */
#include "screenurl.h"

#include "requestoptions.h"
#include "resourcepackage.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>

namespace {

// The only state shared between calls. It is atomic so that one thread can change the wait while
// another starts a group call, without a lock. The constant counts seconds and the timer wants
// milliseconds, hence the factor: 5 seconds would be stored as 5000.
std::atomic<int> g_groupWaitMs {Communicator_New::kDefaultTimeoutSeconds * 1000};

} // namespace

// Read once per group call, when its timer is started, so a change made during a wait applies to
// the next call and not to the running one.
int ScreenUrl::groupWaitMs() { return g_groupWaitMs.load(); }

// Keep ms at zero or above: the value goes to QTimer::singleShot as it is, and that timer is what
// ends the wait. With zero the loop ends as soon as it gets to process its events.
void ScreenUrl::setGroupWaitMs(int ms) { g_groupWaitMs.store(ms); }

// The device and the values stay unnamed because the package depends on the screen id alone. The
// key is plain text, so the compiler does not notice a misspelling.
bool ScreenUrl::setColorTemperature(QString const&, QString const& screen, QMap<QString, QVariant> const&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenColorTemperature", "id", screen);
}

// Shares its key with getCurrentGamut, so a renamed resource has to be changed in both places. The
// second map is not written; afterwards it holds what the caller put in.
bool ScreenUrl::setGamut(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                         QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenGamut", "id", screen);
}

// "ScreenXbit" here and "ScreenXbitMode" in setXbitMode are two resources whose keys differ only
// in the ending; get18bit and getXbitMode follow the same split.
bool ScreenUrl::set18bit(QString const&, QString const& screen, QMap<QString, QVariant> const&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenXbit", "id", screen);
}

bool ScreenUrl::setXbitMode(QString const&, QString const& screen, QMap<QString, QVariant> const&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenXbitMode", "id", screen);
}

// The same key serves getLowLatency and, through it, the overload with a result map, so reading
// and writing address one resource.
bool ScreenUrl::setLowLatency(QString const&, QString const& screen, QMap<QString, QVariant> const&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenLowLatency", "id", screen);
}

bool ScreenUrl::setUniformDisplay(QString const&, QString const& screen, QMap<QString, QVariant> const&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenUniformDisplay", "id", screen);
}

// The one single-screen request here that looks at the id before using it. Screen "7" becomes the
// placeholder value, while an empty id takes the prepareOnly branch; the sibling requests pass an
// empty id on as the placeholder.
bool ScreenUrl::getCurrentGamut(QString const&, QString const& screen, bool)
{
    // Without a screen id the package has no placeholder.
    if (screen.isEmpty())
        return ResourceManager::prepareOnly("ScreenGamut");
    return ResourceManager::prepareWithPlaceholder("ScreenGamut", "id", screen);
}

// The bool has no influence on the package: true and false lead to the same call. The overload
// with a result map ends up here too.
bool ScreenUrl::get18bit(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("ScreenXbit", "id", screen);
}

// Takes the result map itself and has no flag form behind it, unlike get18bit.
bool ScreenUrl::getXbitMode(QString const&, QString const& screen, QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenXbitMode", "id", screen);
}

// "ScreenGrayScale" is used by this call alone; no setter in the class names it.
bool ScreenUrl::getGrayScale(QString const&, QString const& screen, QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenGrayScale", "id", screen);
}

bool ScreenUrl::getLowLatency(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("ScreenLowLatency", "id", screen);
}

bool ScreenUrl::getUniformDisplay(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("ScreenUniformDisplay", "id", screen);
}

// Operation and resource are named differently: the HDR mode is held under "ScreenHDRType". The
// put forms for one screen and for a group repeat that key, so the three must change together.
bool ScreenUrl::getHdrMode(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("ScreenHDRType", "id", screen);
}

// Search for "ScreenHDRPeakBrightness" to find the matching writers, which are the two forms of
// putDeviceScreenHdrparamMaxoflight.
bool ScreenUrl::getMaxoflight(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("ScreenHDRPeakBrightness", "id", screen);
}

bool ScreenUrl::getIlluminance(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("ScreenHDRIlluminance", "id", screen);
}

// "ScreenHLGMode" is a resource apart from "ScreenHDRType", so a change to the HDR mode key does
// not reach this one.
bool ScreenUrl::getHlgtype(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("ScreenHLGMode", "id", screen);
}

// This resource can be read for one screen, but its put exists only as a group form.
bool ScreenUrl::getThreeDSwitch(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("Screen3DSwitch", "id", screen);
}

// This key has no "3D" in it, unlike the other four of the family: Screen3DSwitch,
// Screen3DEyepriority, Screen3DRighteyeOffset and Screen3DFieldDepth.
bool ScreenUrl::getThreeDSourceMode(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("ScreenSourceMode", "id", screen);
}

bool ScreenUrl::getThreeDEyepriority(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("Screen3DEyepriority", "id", screen);
}

// The start position is addressed as an offset of the right eye, so the key and the method name
// share no word beyond the 3D part.
bool ScreenUrl::getThreeDStartposition(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("Screen3DRighteyeOffset", "id", screen);
}

bool ScreenUrl::getThreeDDepthField(QString const&, QString const& screen, bool)
{
    return ResourceManager::prepareWithPlaceholder("Screen3DFieldDepth", "id", screen);
}

// No event loop is started here. That holds for the put operations below as long as they take a
// single QString id; only the QStringList forms enter putGroupSync.
bool ScreenUrl::putDeviceScreenSeamadjustment(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                              QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenSeamAdjustment", "id", screen);
}

// Overloaded on the second and fourth parameters: a QString id with a QMap result comes here, a
// QStringList with a QList result goes to the group form. The two cannot be mixed in one call.
bool ScreenUrl::putDeviceScreenHdrparamHdrSwitch(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                                 QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenHDRSwitch", "id", screen);
}

bool ScreenUrl::putDeviceScreenHdrparamHdrMode(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                               QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenHDRType", "id", screen);
}

bool ScreenUrl::putDeviceScreenHdrparamMaxoflight(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                                  QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenHDRPeakBrightness", "id", screen);
}

bool ScreenUrl::putDeviceScreenHdrparamIlluminance(QString const&, QString const& screen,
                                                   QMap<QString, QVariant> const&, QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenHDRIlluminance", "id", screen);
}

// There is no getter for "ScreenHDRLowgray" in this class; the key appears in the two put forms
// only.
bool ScreenUrl::putDeviceScreenHdrparamLowgray(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                               QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenHDRLowgray", "id", screen);
}

bool ScreenUrl::putDeviceScreenHdrparamHlgtype(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                               QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenHLGMode", "id", screen);
}

bool ScreenUrl::putDeviceScreenthreeDSourceMode(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                                QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenSourceMode", "id", screen);
}

bool ScreenUrl::putDeviceScreenthreeDEyepriority(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                                 QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("Screen3DEyepriority", "id", screen);
}

bool ScreenUrl::putDeviceScreenthreeDStartposition(QString const&, QString const& screen,
                                                   QMap<QString, QVariant> const&, QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("Screen3DRighteyeOffset", "id", screen);
}

bool ScreenUrl::putDeviceScreenthreeDDepthField(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                                QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("Screen3DFieldDepth", "id", screen);
}

// The boot image is spread over three resources: the image, its position and its region. The three
// calls are independent and none checks for another, so a caller that needs a certain order must
// keep it itself.
bool ScreenUrl::putDeviceScreenBootImage(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                         QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenImage", "id", screen);
}

bool ScreenUrl::putDeviceScreenBootImagePosition(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                                 QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenImagePos", "id", screen);
}

bool ScreenUrl::putDeviceScreenBootImageRegion(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                               QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenImageRegion", "id", screen);
}

bool ScreenUrl::putDeviceScreenCabledisconnect(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                               QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("ScreenCabledisconnect", "id", screen);
}

// The key speaks of the sender, yet the placeholder is filled from the second argument, the
// screen. The device argument in front of it is not used.
bool ScreenUrl::putDeviceTestMode(QString const&, QString const& screen, QMap<QString, QVariant> const&,
                                  QMap<QString, QVariant>&)
{
    return ResourceManager::prepareWithPlaceholder("SenderTestMode", "id", screen);
}

// No id reaches the package, so the call is not aimed at a particular screen; putDeviceTestMode is
// the test mode request with a placeholder.
bool ScreenUrl::putReceiveTestMode(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&)
{
    return ResourceManager::prepareOnly("ReceiveTestMode");
}

bool ScreenUrl::setScreemHWMode(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&)
{
    return ResourceManager::prepareOnly("Screen_EnterHwMode");
}

// Unlike the forwarders after it, this one leads to no package, because getGamma returns false
// straight away.
bool ScreenUrl::getSingleGamma(QString const& device, QString const& screen, QMap<QString, QVariant>&, bool flag)
{
    return getGamma(device, screen, flag);
}

// Three arguments select the overload with the bool, so this is not a recursion. The rule for an
// empty screen id is applied there and thus holds for this form too.
bool ScreenUrl::getCurrentGamut(QString const& device, QString const& screen, QMap<QString, QVariant>&, bool flag)
{
    return getCurrentGamut(device, screen, flag);
}

// Leaving the map out of the call is what picks the shorter overload. With the map added, the call
// would resolve to this method again and recurse without end.
bool ScreenUrl::get18bit(QString const& device, QString const& screen, QMap<QString, QVariant>&, bool flag)
{
    return get18bit(device, screen, flag);
}

bool ScreenUrl::getLowLatency(QString const& device, QString const& screen, QMap<QString, QVariant>&, bool flag)
{
    return getLowLatency(device, screen, flag);
}

bool ScreenUrl::getUniformDisplay(QString const& device, QString const& screen, QMap<QString, QVariant>&, bool flag)
{
    return getUniformDisplay(device, screen, flag);
}

// Forwards to a method of another name, so no overload choice is involved, in contrast to get18bit
// above.
bool ScreenUrl::getDeviceScreenHdrparamHdrMode(QString const& device, QString const& screen, QMap<QString, QVariant>&,
                                               bool flag)
{
    return getHdrMode(device, screen, flag);
}

bool ScreenUrl::getDeviceScreenHdrparamMaxoflight(QString const& device, QString const& screen,
                                                  QMap<QString, QVariant>&, bool flag)
{
    return getMaxoflight(device, screen, flag);
}

bool ScreenUrl::getDeviceScreenHdrparamIlluminance(QString const& device, QString const& screen,
                                                   QMap<QString, QVariant>&, bool flag)
{
    return getIlluminance(device, screen, flag);
}

bool ScreenUrl::getDeviceScreenHdrparamHlgtype(QString const& device, QString const& screen, QMap<QString, QVariant>&,
                                               bool flag)
{
    return getHlgtype(device, screen, flag);
}

// From here to getDeviceScreenthreeDDepthField the key lives in the short-named getter only.
// Changing it there covers both get forms; the put forms carry their own copies and need the same
// edit.
bool ScreenUrl::getDeviceScreenthreeDSwitch(QString const& device, QString const& screen, QMap<QString, QVariant>&,
                                            bool flag)
{
    return getThreeDSwitch(device, screen, flag);
}

bool ScreenUrl::getDeviceScreenthreeDSourceMode(QString const& device, QString const& screen, QMap<QString, QVariant>&,
                                                bool flag)
{
    return getThreeDSourceMode(device, screen, flag);
}

bool ScreenUrl::getDeviceScreenthreeDEyepriority(QString const& device, QString const& screen, QMap<QString, QVariant>&,
                                                 bool flag)
{
    return getThreeDEyepriority(device, screen, flag);
}

// As a trace, screen "3" goes to getThreeDStartposition, which asks for "Screen3DRighteyeOffset"
// with "id" set to "3", and the return value comes back unchanged.
bool ScreenUrl::getDeviceScreenthreeDStartposition(QString const& device, QString const& screen,
                                                   QMap<QString, QVariant>&, bool flag)
{
    return getThreeDStartposition(device, screen, flag);
}

bool ScreenUrl::getDeviceScreenthreeDDepthField(QString const& device, QString const& screen, QMap<QString, QVariant>&,
                                                bool flag)
{
    return getThreeDDepthField(device, screen, flag);
}

// Differs from the single-screen overload in more than the list: it holds the caller for the group
// wait and returns true whatever the prepare calls returned.
bool ScreenUrl::putDeviceScreenHdrparamHdrSwitch(QString const& device, QStringList const& screens,
                                                 QMap<QString, QVariant> const& values, QList<QVariant>& results)
{
    return putGroupSync(device, screens, values, results, QStringLiteral("ScreenHDRSwitch"));
}

// The key is a QString here because putGroupSync takes one and converts it to bytes itself.
// QStringLiteral lays the text out at compile time, so no string is decoded when the method runs.
bool ScreenUrl::putDeviceScreenHdrparamHdrMode(QString const& device, QStringList const& screens,
                                               QMap<QString, QVariant> const& values, QList<QVariant>& results)
{
    return putGroupSync(device, screens, values, results, QStringLiteral("ScreenHDRType"));
}

bool ScreenUrl::putDeviceScreenHdrparamMaxoflight(QString const& device, QStringList const& screens,
                                                  QMap<QString, QVariant> const& values, QList<QVariant>& results)
{
    return putGroupSync(device, screens, values, results, QStringLiteral("ScreenHDRPeakBrightness"));
}

bool ScreenUrl::putDeviceScreenHdrparamIlluminance(QString const& device, QStringList const& screens,
                                                   QMap<QString, QVariant> const& values, QList<QVariant>& results)
{
    return putGroupSync(device, screens, values, results, QStringLiteral("ScreenHDRIlluminance"));
}

// Must name the same resource as the single-screen form. Nothing ties the two texts together, so a
// mismatch would compile and only show in the package that is asked for.
bool ScreenUrl::putDeviceScreenHdrparamLowgray(QString const& device, QStringList const& screens,
                                               QMap<QString, QVariant> const& values, QList<QVariant>& results)
{
    return putGroupSync(device, screens, values, results, QStringLiteral("ScreenHDRLowgray"));
}

bool ScreenUrl::putDeviceScreenHdrparamHlgtype(QString const& device, QStringList const& screens,
                                               QMap<QString, QVariant> const& values, QList<QVariant>& results)
{
    return putGroupSync(device, screens, values, results, QStringLiteral("ScreenHLGMode"));
}

// A single screen is passed as a list with one id and then costs the full group wait, the same as
// a long list does.
bool ScreenUrl::putDeviceScreenthreeDSwitch(QString const& device, QStringList const& screens,
                                            QMap<QString, QVariant> const& values, QList<QVariant>& results)
{
    return putGroupSync(device, screens, values, results, QStringLiteral("Screen3DSwitch"));
}

bool ScreenUrl::putDeviceScreenthreeDSourceMode(QString const& device, QStringList const& screens,
                                                QMap<QString, QVariant> const& values, QList<QVariant>& results)
{
    return putGroupSync(device, screens, values, results, QStringLiteral("ScreenSourceMode"));
}

bool ScreenUrl::putDeviceScreenthreeDEyepriority(QString const& device, QStringList const& screens,
                                                 QMap<QString, QVariant> const& values, QList<QVariant>& results)
{
    return putGroupSync(device, screens, values, results, QStringLiteral("Screen3DEyepriority"));
}

bool ScreenUrl::putDeviceScreenthreeDStartposition(QString const& device, QStringList const& screens,
                                                   QMap<QString, QVariant> const& values, QList<QVariant>& results)
{
    return putGroupSync(device, screens, values, results, QStringLiteral("Screen3DRighteyeOffset"));
}

// Group calls made in a row add up their waits, since each runs its own loop: with a wait of 1000
// ms, source mode, eye priority and depth field together take about 3000 ms.
bool ScreenUrl::putDeviceScreenthreeDDepthField(QString const& device, QStringList const& screens,
                                                QMap<QString, QVariant> const& values, QList<QVariant>& results)
{
    return putGroupSync(device, screens, values, results, QStringLiteral("Screen3DFieldDepth"));
}

// With an empty list no package is prepared, yet the full wait follows and true is returned. Call
// it from a thread that can run a Qt event loop, because both the timer and the loop depend on
// that thread's event dispatcher.
bool ScreenUrl::putGroupSync(QString const&, QStringList const& screens, QMap<QString, QVariant> const&,
                             QList<QVariant>&, QString const& key)
{
    // Converted once, ahead of the loop. The local also owns the bytes that constData points into,
    // so it has to live until the last prepare call. The keys given by the group forms are plain
    // ASCII and pass through toLatin1 unchanged.
    const QByteArray name = key.toLatin1();
    // The return values are not looked at, so the outcome for one screen neither stops the loop
    // nor alters the final true. The list is finished before the wait begins: "1", "2", "3" make
    // three prepare calls and a single wait.
    for (const QString& screen : screens)
        ResourceManager::prepareWithPlaceholder(name.constData(), "id", screen);
    // Nothing answers the group, so the wait ends with the time-out a request of the group would have: the caller
    // is never held longer.
    QEventLoop loop;
    // Must come before exec, which returns only once the loop is told to quit, and this timer is
    // the only thing here that does so. The loop is also the receiver, so the connection ends with
    // it and a late timer cannot call into a destroyed object.
    QTimer::singleShot(groupWaitMs(), &loop, &QEventLoop::quit);
    // Other events of this thread are handled during the wait, so slots may run and may even call
    // a group form again. Such an inner call has its own loop and timer and has to finish before
    // this exec returns. Callers must not assume that their own state is unchanged afterwards.
    loop.exec();
    // Means that the wait is over, not that a screen has taken the value.
    return true;
}

// Both maps are non-const references, so a caller cannot pass a temporary, although neither map is
// changed.
bool ScreenUrl::postScreens(QString const&, QMap<QString, QVariant>&, QMap<QString, QVariant>&) { return false; }

// The length of the list makes no difference; an empty one gives the same result.
bool ScreenUrl::setClearLinestate(QString const&, QList<QVariant> const&, QMap<QString, QVariant>&) { return false; }

bool ScreenUrl::setIsShowLinestate(QString const&, QList<QVariant> const&, QMap<QString, QVariant>&) { return false; }

bool ScreenUrl::setHwColor(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&) { return false; }

bool ScreenUrl::setScreenColor(QString const&, QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&)
{
    return false;
}

// The last map is neither cleared nor filled, so old entries in it must not be taken for a reply.
bool ScreenUrl::setColorSpaceNormalDisplay(QString const&, QString const&, QMap<QString, QVariant>&) { return false; }

bool ScreenUrl::setNomalDisplay(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&)
{
    return false;
}

bool ScreenUrl::putShowlineState(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&)
{
    return false;
}

bool ScreenUrl::putNormalDisplay(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&)
{
    return false;
}

bool ScreenUrl::putColorsWitchData(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&)
{
    return false;
}

// The id is not inspected, so an empty screen id and a filled one are answered alike.
bool ScreenUrl::putScreenSetInput(QString const&, QString const&, QMap<QString, QVariant> const&,
                                  QMap<QString, QVariant>&)
{
    return false;
}

bool ScreenUrl::setColorSpaceInit(QString const&, QString const&, QMap<QString, QVariant> const&,
                                  QMap<QString, QVariant>&)
{
    return false;
}

bool ScreenUrl::setColorSpaceSolid(QString const&, QString const&, QMap<QString, QVariant>&) { return false; }

bool ScreenUrl::setScreenLineState(QString const&, QList<QVariant> const&, QMap<QString, QVariant>&) { return false; }

bool ScreenUrl::setDemoColorSpaceGamut(QString const&, QString const&, QMap<QString, QVariant> const&,
                                       QMap<QString, QVariant>&)
{
    return false;
}

bool ScreenUrl::setScreenRegionState(QString const&, QList<QVariant> const&, QMap<QString, QVariant>&) { return false; }

bool ScreenUrl::getScreenColorSpaceInfo(QString const&, QString const&, QMap<QString, QVariant>&) { return false; }

// The bytes are neither read nor kept, so the caller may release them right after the call.
bool ScreenUrl::uploadNiccData(QString const&, QString const&, QByteArray const&) { return false; }

// The map is const and there is no other output parameter, so the return value is the only thing a
// caller gets back.
bool ScreenUrl::getNiccState(QString const&, QString const&, QMap<QString, QVariant> const&) { return false; }

bool ScreenUrl::setBrightnessMode(QString const&, QString const&, QMap<QString, QVariant> const&,
                                  QMap<QString, QVariant>&)
{
    return false;
}

bool ScreenUrl::setMouseToScreen(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&)
{
    return false;
}

bool ScreenUrl::setOneGamma(QString const&, QString const&, QMap<QString, QVariant> const&) { return false; }

// getSingleGamma passes this return value on, so a change here shows up there as well.
bool ScreenUrl::getGamma(QString const&, QString const&, bool) { return false; }

// The string map is taken by value. Qt's implicit sharing turns that into a change of a reference
// count and not a deep copy.
bool ScreenUrl::getGammaCurve(QString const&, QString const&, QMap<QString, QString>, QList<QVariant>&)
{
    return false;
}

bool ScreenUrl::getGammaAllList(QString const&, QString const&, QMap<QString, QVariant>&) { return false; }

bool ScreenUrl::setGammaTable(QString const&, QString const&, QMap<QString, QVariant> const&) { return false; }

// Does not forward to the overload below, unlike the get pairs further up, so changing one of the
// two leaves the other as it is.
bool ScreenUrl::getFineGray(QString const&, QString const&, QMap<QString, QVariant>&, bool) { return false; }

bool ScreenUrl::getFineGray(QString const&, QString const&, bool) { return false; }

bool ScreenUrl::setFineGray(QString const&, QString const&, QMap<QString, QVariant> const&) { return false; }

// Has no screen id among its parameters, and neither map influences the outcome.
bool ScreenUrl::putPrestoreImageApplyToAll(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&)
{
    return false;
}
