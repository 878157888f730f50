/*
 * Declares static functions only, so a caller picks an operation by its name and argument types
 * without creating an object. Overloading carries meaning: a single QString id leads to one
 * package, while a QStringList leads to putGroupSync and its wait. Many get forms come in pairs,
 * where the one with a result map calls the one without. The choice is thus between a direct call
 * that relays the package's result and a blocking one during which the thread's events run.
 * setGroupWaitMs sets the length of that wait for later group calls in the whole process.
 */
#pragma once
// The screen resources of the device HTTP API service. A request operation prepares the request package of one
// resource of the catalogue, with the screen id as its placeholder "id", and releases it unsent: it reports false and
// writes no result. The group forms prepare one package per screen of a list and wait, the caller's events still
// dispatched, at most one request time-out; they report true. The other operations do nothing and report false. The
// device identifier, the request values and the flag of the get forms are not read. No state, no lock.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// There are no data members; the wait length lives in the source file as an atomic. None of the
// functions needs another to be called first, apart from setGroupWaitMs when a wait other than the
// default is wanted.
class ScreenUrl {
public:
    // How long a group form waits: by default the default time-out of a request. Tests shorten it.
    static int groupWaitMs();
    // In milliseconds, zero or more. The setting is process-wide and stays until it is changed
    // again, so a test that shortens it should read groupWaitMs first and put the old value back:
    // save 5000, set 10, run, set 5000.
    static void setGroupWaitMs(int ms);

    // One screen's resource (getCurrentGamut: the placeholder only for a screen id that is not empty).
    static bool setColorTemperature(QString const& device, QString const& screen,
                                    QMap<QString, QVariant> const& values);
    // Clear `result` beforehand if it is looked at afterwards, since it keeps what the caller had
    // in it.
    static bool setGamut(QString const& device, QString const& screen, QMap<QString, QVariant> const& values,
                         QMap<QString, QVariant>& result);
    // Switching the setting on and switching it off lead to the same package, as `values` has no
    // part in it.
    static bool set18bit(QString const& device, QString const& screen, QMap<QString, QVariant> const& values);
    // Addresses a resource of its own, "ScreenXbitMode", and is not another form of set18bit.
    static bool setXbitMode(QString const& device, QString const& screen, QMap<QString, QVariant> const& values);
    static bool setLowLatency(QString const& device, QString const& screen, QMap<QString, QVariant> const& values);
    static bool setUniformDisplay(QString const& device, QString const& screen, QMap<QString, QVariant> const& values);
    // The overload with a result map inherits the treatment of an empty id, because it calls this
    // one.
    static bool getCurrentGamut(QString const& device, QString const& screen, bool flag);
    // Called with three arguments; a map put in before the flag selects the forwarding overload
    // further down.
    static bool get18bit(QString const& device, QString const& screen, bool flag);
    // Ends in a map where get18bit ends in a bool, so the two calls are not interchangeable
    // although their names are close. No second overload exists.
    static bool getXbitMode(QString const& device, QString const& screen, QMap<QString, QVariant>& result);
    // Like getXbitMode it comes in this one form, without a flag.
    static bool getGrayScale(QString const& device, QString const& screen, QMap<QString, QVariant>& result);
    static bool getLowLatency(QString const& device, QString const& screen, bool flag);
    static bool getUniformDisplay(QString const& device, QString const& screen, bool flag);
    // This getter and those after it, up to getThreeDDepthField, hold the resource key on behalf
    // of the getDeviceScreen forms with a result map. A key changed here is changed for both.
    static bool getHdrMode(QString const& device, QString const& screen, bool flag);
    static bool getMaxoflight(QString const& device, QString const& screen, bool flag);
    static bool getIlluminance(QString const& device, QString const& screen, bool flag);
    static bool getHlgtype(QString const& device, QString const& screen, bool flag);
    // Reads for one screen, whereas the matching put takes a list of screens only.
    static bool getThreeDSwitch(QString const& device, QString const& screen, bool flag);
    static bool getThreeDSourceMode(QString const& device, QString const& screen, bool flag);
    static bool getThreeDEyepriority(QString const& device, QString const& screen, bool flag);
    // Stands for "Screen3DRighteyeOffset", so look for that key when tracing the resource.
    static bool getThreeDStartposition(QString const& device, QString const& screen, bool flag);
    static bool getThreeDDepthField(QString const& device, QString const& screen, bool flag);
    // `device` comes first and `screen` second, both plain QString. Swapped arguments compile
    // without complaint, and the placeholder would then receive the device identifier.
    static bool putDeviceScreenSeamadjustment(QString const& device, QString const& screen,
                                              QMap<QString, QVariant> const& values, QMap<QString, QVariant>& result);
    // A QString as second argument keeps the call free of the group wait. A QStringList together
    // with a QList result selects the group overload of the same name.
    static bool putDeviceScreenHdrparamHdrSwitch(QString const& device, QString const& screen,
                                                 QMap<QString, QVariant> const& values,
                                                 QMap<QString, QVariant>& result);
    static bool putDeviceScreenHdrparamHdrMode(QString const& device, QString const& screen,
                                               QMap<QString, QVariant> const& values, QMap<QString, QVariant>& result);
    // The key is "ScreenHDRPeakBrightness", the same one that getMaxoflight uses.
    static bool putDeviceScreenHdrparamMaxoflight(QString const& device, QString const& screen,
                                                  QMap<QString, QVariant> const& values,
                                                  QMap<QString, QVariant>& result);
    static bool putDeviceScreenHdrparamIlluminance(QString const& device, QString const& screen,
                                                   QMap<QString, QVariant> const& values,
                                                   QMap<QString, QVariant>& result);
    // Neither this resource nor the HDR switch has a getter in the class, so a caller that needs
    // the last value must remember it.
    static bool putDeviceScreenHdrparamLowgray(QString const& device, QString const& screen,
                                               QMap<QString, QVariant> const& values, QMap<QString, QVariant>& result);
    static bool putDeviceScreenHdrparamHlgtype(QString const& device, QString const& screen,
                                               QMap<QString, QVariant> const& values, QMap<QString, QVariant>& result);
    // Its key is "ScreenSourceMode", without the "3D" that the other 3D resources have in theirs.
    static bool putDeviceScreenthreeDSourceMode(QString const& device, QString const& screen,
                                                QMap<QString, QVariant> const& values, QMap<QString, QVariant>& result);
    static bool putDeviceScreenthreeDEyepriority(QString const& device, QString const& screen,
                                                 QMap<QString, QVariant> const& values,
                                                 QMap<QString, QVariant>& result);
    // Shares its key with getThreeDStartposition and with the group form, which makes three places
    // to keep in step.
    static bool putDeviceScreenthreeDStartposition(QString const& device, QString const& screen,
                                                   QMap<QString, QVariant> const& values,
                                                   QMap<QString, QVariant>& result);
    static bool putDeviceScreenthreeDDepthField(QString const& device, QString const& screen,
                                                QMap<QString, QVariant> const& values, QMap<QString, QVariant>& result);
    // Concerns the image resource only. Position and region have calls of their own, which this
    // one does not trigger.
    static bool putDeviceScreenBootImage(QString const& device, QString const& screen,
                                         QMap<QString, QVariant> const& values, QMap<QString, QVariant>& result);
    static bool putDeviceScreenBootImagePosition(QString const& device, QString const& screen,
                                                 QMap<QString, QVariant> const& values,
                                                 QMap<QString, QVariant>& result);
    static bool putDeviceScreenBootImageRegion(QString const& device, QString const& screen,
                                               QMap<QString, QVariant> const& values, QMap<QString, QVariant>& result);
    // Has no list form, so several screens need one call for each id, and no wait takes place
    // between them.
    static bool putDeviceScreenCabledisconnect(QString const& device, QString const& screen,
                                               QMap<QString, QVariant> const& values, QMap<QString, QVariant>& result);
    // Takes a screen id for its placeholder, in contrast to putReceiveTestMode, which takes none.
    static bool putDeviceTestMode(QString const& device, QString const& screen, QMap<QString, QVariant> const& values,
                                  QMap<QString, QVariant>& result);

    // Resources without a screen id: "ReceiveTestMode" and "Screen_EnterHwMode" (which the catalogue lacks).
    static bool putReceiveTestMode(QString const& device, QMap<QString, QVariant> const& values,
                                   QMap<QString, QVariant>& result);
    // The parameter list has no screen id, and `device` does not narrow the request down either.
    static bool setScreemHWMode(QString const& device, QMap<QString, QVariant> const& values,
                                QMap<QString, QVariant>& result);

    // The get forms with a result map: the form with the flag, the map left as it was.
    static bool getSingleGamma(QString const& device, QString const& screen, QMap<QString, QVariant>& result,
                               bool flag);
    // The map sits between the screen and the flag. Leaving it out selects the shorter overload,
    // which does the work.
    static bool getCurrentGamut(QString const& device, QString const& screen, QMap<QString, QVariant>& result,
                                bool flag);
    // `flag` is handed on to the shorter overload, where it is ignored, so its value makes no
    // difference to the result.
    static bool get18bit(QString const& device, QString const& screen, QMap<QString, QVariant>& result, bool flag);
    static bool getLowLatency(QString const& device, QString const& screen, QMap<QString, QVariant>& result, bool flag);
    static bool getUniformDisplay(QString const& device, QString const& screen, QMap<QString, QVariant>& result,
                                  bool flag);
    // Wraps getHdrMode: screen "2" arrives there as it is and becomes the value of "id" for
    // "ScreenHDRType".
    static bool getDeviceScreenHdrparamHdrMode(QString const& device, QString const& screen,
                                               QMap<QString, QVariant>& result, bool flag);
    // Wraps getMaxoflight; the value returned is the one that method gets for its package.
    static bool getDeviceScreenHdrparamMaxoflight(QString const& device, QString const& screen,
                                                  QMap<QString, QVariant>& result, bool flag);
    static bool getDeviceScreenHdrparamIlluminance(QString const& device, QString const& screen,
                                                   QMap<QString, QVariant>& result, bool flag);
    // Wraps getHlgtype and therefore concerns "ScreenHLGMode", not the resource behind the HDR
    // mode.
    static bool getDeviceScreenHdrparamHlgtype(QString const& device, QString const& screen,
                                               QMap<QString, QVariant>& result, bool flag);
    // Wraps getThreeDSwitch. The 3D forms below do likewise with the getter that has the same
    // ending in its name.
    static bool getDeviceScreenthreeDSwitch(QString const& device, QString const& screen,
                                            QMap<QString, QVariant>& result, bool flag);
    static bool getDeviceScreenthreeDSourceMode(QString const& device, QString const& screen,
                                                QMap<QString, QVariant>& result, bool flag);
    static bool getDeviceScreenthreeDEyepriority(QString const& device, QString const& screen,
                                                 QMap<QString, QVariant>& result, bool flag);
    // Wraps getThreeDStartposition, so an empty screen id is passed on as an empty placeholder;
    // only the gamut getters treat that case apart.
    static bool getDeviceScreenthreeDStartposition(QString const& device, QString const& screen,
                                                   QMap<QString, QVariant>& result, bool flag);
    static bool getDeviceScreenthreeDDepthField(QString const& device, QString const& screen,
                                                QMap<QString, QVariant>& result, bool flag);

    // The group forms: putGroupSync with their key.
    static bool putDeviceScreenHdrparamHdrSwitch(QString const& device, QStringList const& screens,
                                                 QMap<QString, QVariant> const& values, QList<QVariant>& results);
    // Because true is returned in any case, it cannot be used to find out which screens were
    // handled.
    static bool putDeviceScreenHdrparamHdrMode(QString const& device, QStringList const& screens,
                                               QMap<QString, QVariant> const& values, QList<QVariant>& results);
    // Holds up the calling function but not its thread's event handling: timers and input handlers
    // may run before it returns. Guard against a second entry, for instance by disabling the
    // control that started the call.
    static bool putDeviceScreenHdrparamMaxoflight(QString const& device, QStringList const& screens,
                                                  QMap<QString, QVariant> const& values, QList<QVariant>& results);
    // One call with a list is much shorter than one call per screen: with a wait of 1000 ms, four
    // screens in one list take about one second, four separate calls about four.
    static bool putDeviceScreenHdrparamIlluminance(QString const& device, QStringList const& screens,
                                                   QMap<QString, QVariant> const& values, QList<QVariant>& results);
    // An empty list does not shorten the call, so check for it first if there may be nothing to
    // set.
    static bool putDeviceScreenHdrparamLowgray(QString const& device, QStringList const& screens,
                                               QMap<QString, QVariant> const& values, QList<QVariant>& results);
    static bool putDeviceScreenHdrparamHlgtype(QString const& device, QStringList const& screens,
                                               QMap<QString, QVariant> const& values, QList<QVariant>& results);
    // The only put for the 3D switch, so a single screen is passed here as a list with one id.
    static bool putDeviceScreenthreeDSwitch(QString const& device, QStringList const& screens,
                                            QMap<QString, QVariant> const& values, QList<QVariant>& results);
    static bool putDeviceScreenthreeDSourceMode(QString const& device, QStringList const& screens,
                                                QMap<QString, QVariant> const& values, QList<QVariant>& results);
    // The list is read in full before the wait begins, so event handlers that run during the wait
    // have no effect on which packages were prepared.
    static bool putDeviceScreenthreeDEyepriority(QString const& device, QStringList const& screens,
                                                 QMap<QString, QVariant> const& values, QList<QVariant>& results);
    // `results` is not appended to, so its size cannot serve as a count of the screens.
    static bool putDeviceScreenthreeDStartposition(QString const& device, QStringList const& screens,
                                                   QMap<QString, QVariant> const& values, QList<QVariant>& results);
    // The key, "Screen3DFieldDepth", turns the two words of the method name around.
    static bool putDeviceScreenthreeDDepthField(QString const& device, QStringList const& screens,
                                                QMap<QString, QVariant> const& values, QList<QVariant>& results);
    // One package of `key` per screen id, in list order, duplicates included; then the wait. True.
    static bool putGroupSync(QString const& device, QStringList const& screens, QMap<QString, QVariant> const& values,
                             QList<QVariant>& results, QString const& key);

    // Nothing to do.
    static bool postScreens(QString const&, QMap<QString, QVariant>&, QMap<QString, QVariant>&);
    // The false returned here is fixed, so a caller that treats false as a failure takes that path
    // on each call. The same goes for the operations that follow.
    static bool setClearLinestate(QString const&, QList<QVariant> const&, QMap<QString, QVariant>&);
    static bool setIsShowLinestate(QString const&, QList<QVariant> const&, QMap<QString, QVariant>&);
    static bool setHwColor(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&);
    static bool setScreenColor(QString const&, QString const&, QMap<QString, QVariant> const&,
                               QMap<QString, QVariant>&);
    // The map is a non-const reference without being an output; its entries stay as passed in.
    static bool setColorSpaceNormalDisplay(QString const&, QString const&, QMap<QString, QVariant>&);
    static bool setNomalDisplay(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&);
    static bool putShowlineState(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&);
    static bool putNormalDisplay(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&);
    static bool putColorsWitchData(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&);
    // Takes both a screen id and values, but the answer depends on neither.
    static bool putScreenSetInput(QString const&, QString const&, QMap<QString, QVariant> const&,
                                  QMap<QString, QVariant>&);
    static bool setColorSpaceInit(QString const&, QString const&, QMap<QString, QVariant> const&,
                                  QMap<QString, QVariant>&);
    static bool setColorSpaceSolid(QString const&, QString const&, QMap<QString, QVariant>&);
    static bool setScreenLineState(QString const&, QList<QVariant> const&, QMap<QString, QVariant>&);
    static bool setDemoColorSpaceGamut(QString const&, QString const&, QMap<QString, QVariant> const&,
                                       QMap<QString, QVariant>&);
    static bool setScreenRegionState(QString const&, QList<QVariant> const&, QMap<QString, QVariant>&);
    static bool getScreenColorSpaceInfo(QString const&, QString const&, QMap<QString, QVariant>&);
    // The bytes are not copied, so the size of the array does not affect the cost of the call.
    static bool uploadNiccData(QString const&, QString const&, QByteArray const&);
    static bool getNiccState(QString const&, QString const&, QMap<QString, QVariant> const&);
    static bool setBrightnessMode(QString const&, QString const&, QMap<QString, QVariant> const&,
                                  QMap<QString, QVariant>&);
    static bool setMouseToScreen(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&);
    static bool setOneGamma(QString const&, QString const&, QMap<QString, QVariant> const&);
    // Stands behind getSingleGamma, which relays its result.
    static bool getGamma(QString const&, QString const&, bool);
    // The string map is passed by value, so the caller's own map cannot be altered through it; the
    // list is a reference but stays as it was.
    static bool getGammaCurve(QString const&, QString const&, QMap<QString, QString>, QList<QVariant>&);
    static bool getGammaAllList(QString const&, QString const&, QMap<QString, QVariant>&);
    static bool setGammaTable(QString const&, QString const&, QMap<QString, QVariant> const&);
    // The two overloads do not call each other, so both need an edit if their result is to change.
    static bool getFineGray(QString const&, QString const&, QMap<QString, QVariant>&, bool);
    static bool getFineGray(QString const&, QString const&, bool);
    static bool setFineGray(QString const&, QString const&, QMap<QString, QVariant> const&);
    // Without a screen id in the signature, a caller cannot limit the call to one screen.
    static bool putPrestoreImageApplyToAll(QString const&, QMap<QString, QVariant> const&, QMap<QString, QVariant>&);
};
