<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>AboutBox</name>
    <message>
        <source>Stempra 3 - © 2026 www.stempra.example</source>
        <translation>Stempra 3 - © 2026 www.stempra.example</translation>
    </message>
    <message>
        <source>Novità della versione 3.0:</source>
        <translation>What&apos;s new in version 3.0:</translation>
    </message>
    <message>
        <source>Interfaccia migliorata:

Ora è possibile ingrandire la finestra principale.
Anteprima a tutto schermo e più efficace.
Toolbar laterale più piccola, maggiore visibilità.
Livello di trasparenza del testo regolabile.
Dimensione massima testo aumentata.
Algoritmo di rotazione testo migliorato
Risolti &quot;Bugs&quot; delle barre di scorrimento
</source>
        <translation>Improved interface:

The main window can now be enlarged.
Full-screen preview, more effective.
Smaller side toolbar, better visibility.
Adjustable text transparency.
Larger maximum text size.
Improved text rotation
Fixed &quot;bugs&quot; in the scroll bars
</translation>
    </message>
    <message>
        <source>                                        VOGLIO RINGRAZIARE
                                         -----------------------------

[www.qt.io] per le finestre e la grafica
[libjpeg-turbo.org] per i JPEG veloci
[Liberation Fonts] per i caratteri liberi
[GoogleTest] per le prove automatiche
[www.debian.org] per il sistema su cui è costruito

[Grazie a tutti quelli che hanno provato Stempra!]
</source>
        <translation>                                        MANY THANKS TO
                                         -----------------------------

[www.qt.io] for the windows and graphics
[libjpeg-turbo.org] for fast JPEGs
[Liberation Fonts] for the free fonts
[GoogleTest] for the automated tests
[www.debian.org] for the system it is built on

[Thanks to everyone who has tried Stempra!]
</translation>
    </message>
    <message>
        <source>Questo messaggio non apparirà più.</source>
        <translation>This message will not appear again.</translation>
    </message>
    <message>
        <source>Novità della versione</source>
        <translation>What&apos;s new in this version</translation>
    </message>
    <message>
        <source>Ringraziamenti</source>
        <translation>Thanks</translation>
    </message>
</context>
<context>
    <name>AnchorPicker</name>
    <message>
        <source>In alto a sinistra</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>In alto al centro</source>
        <translation>Top centre</translation>
    </message>
    <message>
        <source>In alto a destra</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>Al centro a sinistra</source>
        <translation>Centre left</translation>
    </message>
    <message>
        <source>Al centro</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Al centro a destra</source>
        <translation>Centre right</translation>
    </message>
    <message>
        <source>In basso a sinistra</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>In basso al centro</source>
        <translation>Bottom centre</translation>
    </message>
    <message>
        <source>In basso a destra</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>Margine</source>
        <translation>Margin</translation>
    </message>
    <message>
        <source>Margine in percentuale del lato corto</source>
        <translation>Margin in percent of the short side</translation>
    </message>
    <message>
        <source>Altezza</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Altezza del testo in percentuale del lato corto</source>
        <translation>Text height in percent of the short side</translation>
    </message>
    <message>
        <source>Punto di ancoraggio della firma</source>
        <translation>Anchor point of the signature</translation>
    </message>
</context>
<context>
    <name>BatchSummary</name>
    <message>
        <source>Firma della cartella interrotta: %1 immagini su %2 firmate.</source>
        <translation>Folder signing stopped: %1 of %2 pictures signed.</translation>
    </message>
    <message>
        <source>Le immagini sono state copiate nella sotto-cartella chiamata &apos;Sign&apos;</source>
        <translation>The pictures have been copied into the subfolder named &apos;Sign&apos;</translation>
    </message>
    <message>
        <source>
... e altre %1.</source>
        <translation>
... and %1 more.</translation>
    </message>
    <message>
        <source>Non è stato possibile firmare 1 immagine su %2:</source>
        <translation>Could not sign 1 picture out of %2:</translation>
    </message>
    <message>
        <source>Non è stato possibile firmare %1 immagini su %2:</source>
        <translation>Could not sign %1 pictures out of %2:</translation>
    </message>
    <message>
        <source>In 1 copia su %2 la firma non si vede per intero:</source>
        <translation>In 1 copy out of %2 the signature does not show in full:</translation>
    </message>
    <message>
        <source>In %1 copie su %2 la firma non si vede per intero:</source>
        <translation>In %1 copies out of %2 the signature does not show in full:</translation>
    </message>
    <message>
        <source>Firmate: %1, saltate: %2, non riuscite: %3.
Cartella: %4</source>
        <translation>Signed: %1, skipped: %2, failed: %3.
Folder: %4</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usare --help per l&apos;elenco delle opzioni.</source>
        <translation>Use --help for the list of options.</translation>
    </message>
    <message>
        <source>Errore: impossibile scrivere il rapporto &quot;%1&quot;.</source>
        <translation>Error: cannot write the report &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Impossibile leggere l&apos;elenco dei file &quot;%1&quot;.</source>
        <translation>Cannot read the file list &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Nessuna immagine da firmare nell&apos;elenco.</source>
        <translation>No pictures to sign in the list.</translation>
    </message>
    <message>
        <source>firma interrotta</source>
        <translation>signing stopped</translation>
    </message>
    <message>
        <source>Firma interrotta (%1): %2 immagini su %3 non sono state iniziate.</source>
        <translation>Signing stopped (%1): %2 of %3 pictures were not started.</translation>
    </message>
    <message>
        <source>Errore: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Attenzione: %1: %2</source>
        <translation>Warning: %1: %2</translation>
    </message>
    <message>
        <source>Immagine firmata salvata in &quot;%1&quot;.</source>
        <translation>Signed picture saved as &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; esiste già: lasciato com&apos;era.</source>
        <translation>The file &quot;%1&quot; already exists: left as it was.</translation>
    </message>
    <message>
        <source>Errore: %1: %2</source>
        <translation>Error: %1: %2</translation>
    </message>
    <message>
        <source>Immagini firmate: %1 su %2, nella cartella &quot;%3&quot;.</source>
        <translation>Pictures signed: %1 of %2, in the folder &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>Copie scritte con la firma che esce dall&apos;immagine: %1.</source>
        <translation>Copies written with the signature going beyond the picture: %1.</translation>
    </message>
    <message>
        <source>Copie già presenti, lasciate com&apos;erano: %1.</source>
        <translation>Copies already there, left as they were: %1.</translation>
    </message>
    <message>
        <source>Immagini non firmate: %1.</source>
        <translation>Pictures not signed: %1.</translation>
    </message>
    <message>
        <source>Attenzione: </source>
        <translation>Warning: </translation>
    </message>
</context>
<context>
    <name>CommandLineOptions</name>
    <message>
        <source>Valore non valido per %1: &quot;%2&quot; (serve un numero intero da %3 a %4).</source>
        <translation>Invalid value for %1: &quot;%2&quot; (expected a whole number from %3 to %4).</translation>
    </message>
    <message>
        <source>Valore non valido per %1: &quot;%2&quot; (serve un numero da %3 a %4).</source>
        <translation>Invalid value for %1: &quot;%2&quot; (expected a number from %3 to %4).</translation>
    </message>
    <message>
        <source>Colore non valido per %1: &quot;%2&quot; (serve #RRGGBB, per esempio #FF0000).</source>
        <translation>Invalid color for %1: &quot;%2&quot; (expected #RRGGBB, for example #FF0000).</translation>
    </message>
    <message>
        <source>Opzione sconosciuta: &quot;%1&quot;.</source>
        <translation>Unknown option: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>L&apos;opzione %1 non accetta valori.</source>
        <translation>The option %1 does not take a value.</translation>
    </message>
    <message>
        <source>Manca il valore dell&apos;opzione %1.</source>
        <translation>The option %1 is missing its value.</translation>
    </message>
    <message>
        <source>Valore non valido per --anchor: &quot;%1&quot; (serve nw, n, ne, w, c, e, sw, s o se).</source>
        <translation>Invalid value for --anchor: &quot;%1&quot; (expected nw, n, ne, w, c, e, sw, s or se).</translation>
    </message>
    <message>
        <source>Il testo della firma può avere al massimo %1 caratteri.</source>
        <translation>The signature text can be at most %1 characters long.</translation>
    </message>
    <message>
        <source>Indicare il nome di un carattere dopo --font.</source>
        <translation>Give the name of a font after --font.</translation>
    </message>
    <message>
        <source>CARTELLA</source>
        <translation>FOLDER</translation>
    </message>
    <message>
        <source>firma le immagini &quot;*.jpg&quot; di CARTELLA</source>
        <translation>sign the &quot;*.jpg&quot; pictures in FOLDER</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>firma l&apos;immagine FILE (con --out), o più immagini (con --out-dir)</source>
        <translation>sign the picture FILE (with --out), or several pictures (with --out-dir)</translation>
    </message>
    <message>
        <source>il file da scrivere con --sign</source>
        <translation>the file to write with --sign</translation>
    </message>
    <message>
        <source>la cartella delle copie (predefinita: &quot;sign&quot; dentro la cartella)</source>
        <translation>the folder for the copies (default: &quot;sign&quot; inside the folder)</translation>
    </message>
    <message>
        <source>Indicare la cartella dopo --out-dir.</source>
        <translation>Give the folder after --out-dir.</translation>
    </message>
    <message>
        <source>ELENCO</source>
        <translation>LIST</translation>
    </message>
    <message>
        <source>firma i file elencati in ELENCO, uno per riga (&quot;-&quot;: standard input)</source>
        <translation>sign the files listed in LIST, one per line (&quot;-&quot;: standard input)</translation>
    </message>
    <message>
        <source>anche le sotto-cartelle, riprodotte nella cartella delle copie</source>
        <translation>subfolders too, recreated in the folder for the copies</translation>
    </message>
    <message>
        <source>anche i file &quot;*.jpeg&quot;</source>
        <translation>the &quot;*.jpeg&quot; files too</translation>
    </message>
    <message>
        <source>lascia com&apos;è una copia che esiste già (per riprendere un lavoro)</source>
        <translation>leave a copy that already exists as it is (to resume a job)</translation>
    </message>
    <message>
        <source>scrive in FILE una riga JSON per ogni immagine (&quot;-&quot;: standard output)</source>
        <translation>write one JSON line per picture to FILE (&quot;-&quot;: standard output)</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>immagini firmate insieme, da 1 a 256 (predefinito: una per processore, quante ne stanno in memoria)</source>
        <translation>pictures signed at once, from 1 to 256 (default: one per processor, as many as fit in memory)</translation>
    </message>
    <message>
        <source>firma con le impostazioni salvate dalla finestra; ogni altra opzione data ne cambia il valore</source>
        <translation>sign with the settings saved by the window; any other option given changes its value</translation>
    </message>
    <message>
        <source>TESTO</source>
        <translation>TEXT</translation>
    </message>
    <message>
        <source>testo della firma (al massimo 36 caratteri; vuoto: nessuna firma)</source>
        <translation>signature text (at most 36 characters; empty: no signature)</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>carattere (predefinito Arial)</source>
        <translation>font (default Arial)</translation>
    </message>
    <message>
        <source>PX</source>
        <translation>PX</translation>
    </message>
    <message>
        <source>altezza del testo in pixel, da 24 a 200 (predefinito 24)</source>
        <translation>text height in pixels, from 24 to 200 (default 24)</translation>
    </message>
    <message>
        <source>#RRGGBB</source>
        <translation>#RRGGBB</translation>
    </message>
    <message>
        <source>corsivo</source>
        <translation>italic</translation>
    </message>
    <message>
        <source>sottolineato</source>
        <translation>underlined</translation>
    </message>
    <message>
        <source>GRADI</source>
        <translation>DEGREES</translation>
    </message>
    <message>
        <source>rotazione antioraria, da 0 a 360 (predefinito 0)</source>
        <translation>counterclockwise rotation, from 0 to 360 (default 0)</translation>
    </message>
    <message>
        <source>opacità, da 0 (trasparente) a 255 (predefinito 255)</source>
        <translation>opacity, from 0 (transparent) to 255 (default 255)</translation>
    </message>
    <message>
        <source>posizione orizzontale della firma (predefinito 0)</source>
        <translation>horizontal position of the signature (default 0)</translation>
    </message>
    <message>
        <source>posizione verticale della firma (predefinito 0)</source>
        <translation>vertical position of the signature (default 0)</translation>
    </message>
    <message>
        <source>PUNTO</source>
        <translation>POINT</translation>
    </message>
    <message>
        <source>firma ancorata a ogni immagine: nw n ne w c e sw s se</source>
        <translation>signature anchored to each photo: nw n ne w c e sw s se</translation>
    </message>
    <message>
        <source>PCT</source>
        <translation>PCT</translation>
    </message>
    <message>
        <source>con --anchor: distanza dal bordo, % del lato corto (predefinito 2)</source>
        <translation>with --anchor: distance from the edge, % of the short side (default 2)</translation>
    </message>
    <message>
        <source>con --anchor: altezza del testo, % del lato corto</source>
        <translation>with --anchor: text height, % of the short side</translation>
    </message>
    <message>
        <source>senza ombra</source>
        <translation>no shadow</translation>
    </message>
    <message>
        <source>cornice larga da 1 a 50 pixel (senza: nessuna cornice)</source>
        <translation>frame from 1 to 50 pixels wide (without it: no frame)</translation>
    </message>
    <message>
        <source>colore della cornice (predefinito #FFFFFF)</source>
        <translation>frame color (default #FFFFFF)</translation>
    </message>
    <message>
        <source>copia fedele: fuori dalla firma la foto resta quella originale, con la sua qualità</source>
        <translation>faithful copy: outside the signature the photo stays the original, with its own quality</translation>
    </message>
    <message>
        <source>qualità JPEG da 0 a 100 (predefinito 90)</source>
        <translation>JPEG quality from 0 to 100 (default 90)</translation>
    </message>
    <message>
        <source>senza la posizione GPS della foto</source>
        <translation>without the photo&apos;s GPS location</translation>
    </message>
    <message>
        <source>scrive TESTO come copyright nei metadati</source>
        <translation>write TEXT as the copyright in the metadata</translation>
    </message>
    <message>
        <source>questo elenco</source>
        <translation>this list</translation>
    </message>
    <message>
        <source>la versione del programma</source>
        <translation>the program&apos;s version</translation>
    </message>
    <message>
        <source>Il nome &quot;%1&quot; non è UTF-8 valido: usarne un altro.</source>
        <translation>The name &quot;%1&quot; is not valid UTF-8: use another one.</translation>
    </message>
    <message>
        <source>Usare --sign-folder oppure --sign, non tutti e due.</source>
        <translation>Use --sign-folder or --sign, not both.</translation>
    </message>
    <message>
        <source>Usare una sola tra --sign-folder, --sign e --files-from.</source>
        <translation>Use only one of --sign-folder, --sign and --files-from.</translation>
    </message>
    <message>
        <source>--%1 vale solo con --sign-folder.</source>
        <translation>--%1 only works with --sign-folder.</translation>
    </message>
    <message>
        <source>Usare --out per un solo file oppure --out-dir per una cartella, non tutti e due.</source>
        <translation>Use --out for a single file or --out-dir for a folder, not both.</translation>
    </message>
    <message>
        <source>--out vale solo con --sign: le copie firmate di una cartella vanno nella sua sotto-cartella &quot;sign&quot; o in quella indicata con --out-dir.</source>
        <translation>--out only works with --sign: the signed copies of a folder go into its &quot;sign&quot; subfolder or into the one given with --out-dir.</translation>
    </message>
    <message>
        <source>Indicare la cartella dopo --sign-folder.</source>
        <translation>Give the folder after --sign-folder.</translation>
    </message>
    <message>
        <source>Con --files-from servono l&apos;elenco dei file e --out-dir con la cartella delle copie.</source>
        <translation>--files-from needs the list of files and --out-dir with the folder for the copies.</translation>
    </message>
    <message>
        <source>Indicare il file dopo --sign.</source>
        <translation>Give the file after --sign.</translation>
    </message>
    <message>
        <source>Per firmare più file con --sign serve --out-dir con la cartella delle copie.</source>
        <translation>Signing several files with --sign needs --out-dir with the folder for the copies.</translation>
    </message>
    <message>
        <source>Con --sign servono il file di partenza e --out con il file da scrivere.</source>
        <translation>--sign needs the source file and --out with the file to write.</translation>
    </message>
    <message>
        <source>Il file da scrivere coincide con il file di partenza &quot;%1&quot;.</source>
        <translation>The file to write is the source file &quot;%1&quot; itself.</translation>
    </message>
    <message>
        <source>Indicare --sign-folder CARTELLA oppure --sign FILE --out FILE.</source>
        <translation>Give --sign-folder FOLDER or --sign FILE --out FILE.</translation>
    </message>
    <message>
        <source>--margin e --size-pct valgono solo con --anchor.</source>
        <translation>--margin and --size-pct only work with --anchor.</translation>
    </message>
    <message>
        <source>Con --anchor la posizione e l&apos;altezza vengono da --anchor, --margin e --size-pct: togliere --x, --y e --size.</source>
        <translation>With --anchor the position and the height come from --anchor, --margin and --size-pct: remove --x, --y and --size.</translation>
    </message>
    <message>
        <source>--faithful tiene la qualità dell&apos;originale: togliere --quality.</source>
        <translation>--faithful keeps the original&apos;s quality: remove --quality.</translation>
    </message>
    <message>
        <source>Uso: stempra --sign-folder CARTELLA [opzioni]
     stempra --sign FILE --out FILE [opzioni]
     stempra --sign FILE... --out-dir CARTELLA [opzioni]
     stempra --files-from ELENCO --out-dir CARTELLA [opzioni]

Firma tutte le immagini &quot;*.jpg&quot; di CARTELLA nella sotto-cartella &quot;sign&quot;,
oppure una sola immagine nel file indicato con --out, oppure le immagini
indicate nella cartella --out-dir (un percorso relativo vi conserva le sue
sotto-cartelle). Le copie sono scritte per intero o per niente.

Opzioni:
</source>
        <translation>Usage: stempra --sign-folder FOLDER [options]
       stempra --sign FILE --out FILE [options]
       stempra --sign FILE... --out-dir FOLDER [options]
       stempra --files-from LIST --out-dir FOLDER [options]

Signs all the &quot;*.jpg&quot; pictures in FOLDER into the &quot;sign&quot; subfolder,
or a single picture into the file given with --out, or the pictures
given into the folder --out-dir (a relative path keeps its subfolders
there). The copies are written whole or not at all.

Options:
</translation>
    </message>
    <message>
        <source>
Codici di uscita: 0 tutto scritto, 1 qualche immagine non firmata o
con la firma che esce dall&apos;immagine, 2 opzione o valore non valido
(nulla viene scritto), 130 o 143 interrotto da SIGINT o SIGTERM
(le immagini in corso sono finite, nessun file a metà).
</source>
        <translation>
Exit codes: 0 all written, 1 some pictures not signed or
with the signature going beyond the picture, 2 invalid option or value
(nothing is written), 130 or 143 stopped by SIGINT or SIGTERM
(the pictures in progress are finished, no file is left half written).
</translation>
    </message>
    <message>
        <source>Formato sconosciuto per --formats: &quot;%1&quot; (si possono indicare: %2).</source>
        <translation>Unknown format for --formats: &quot;%1&quot; (these can be given: %2).</translation>
    </message>
    <message>
        <source>Indicare almeno un&apos;estensione dopo --formats, per esempio jpg,heic.</source>
        <translation>Give at least one extension after --formats, for example jpg,heic.</translation>
    </message>
    <message>
        <source>--resize vuole il lato lungo in pixel (2048), un riquadro (1080x1080) o una percentuale fino a 100 (50%), non &quot;%1&quot;.</source>
        <translation>--resize takes the long edge in pixels (2048), a box (1080x1080) or a percentage up to 100 (50%), not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--name dà il nome delle copie, non un percorso: togliere &quot;/&quot; da &quot;%1&quot;.</source>
        <translation>--name gives the copies&apos; names, not a path: remove &quot;/&quot; from &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--name conosce solo {name}, {n}, {n:4} e {date}: &quot;%1&quot; non va.</source>
        <translation>--name knows only {name}, {n}, {n:4} and {date}: &quot;%1&quot; will not do.</translation>
    </message>
    <message>
        <source>--name vuole un modello per i nomi delle copie.</source>
        <translation>--name takes a pattern for the copies&apos; names.</translation>
    </message>
    <message>
        <source>Indicare il file del logo dopo --logo.</source>
        <translation>Give the logo&apos;s file after --logo.</translation>
    </message>
    <message>
        <source>Valore non valido per --logo-place: &quot;%1&quot; (serve left, above o alone).</source>
        <translation>Invalid value for --logo-place: &quot;%1&quot; (left, above or alone is needed).</translation>
    </message>
    <message>
        <source>le estensioni dei file da firmare, separate da virgole, tra jpg, jpeg, heic, heif, hif, png, tif, tiff (predefinito: jpg)</source>
        <translation>the extensions of the files to sign, separated by commas, among jpg, jpeg, heic, heif, hif, png, tif, tiff (default: jpg)</translation>
    </message>
    <message>
        <source>firma con la firma salvata con NOME nel menu &quot;Firme&quot; della finestra; ogni altra opzione data ne cambia il valore</source>
        <translation>signs with the signature saved as NAME in the window&apos;s &quot;Firme&quot; menu; any other option given changes its value</translation>
    </message>
    <message>
        <source>come --preset, con la firma esportata in FILE (&quot;Esporta...&quot;)</source>
        <translation>like --preset, with the signature exported to FILE (&quot;Esporta...&quot;)</translation>
    </message>
    <message>
        <source>colore del testo (predefinito #FFFFFF); &quot;auto&quot;: chiaro o scuro secondo la foto sotto la firma</source>
        <translation>text colour (default #FFFFFF); &quot;auto&quot;: light or dark after the photo under the signature</translation>
    </message>
    <message>
        <source>logo PNG con trasparenza o SVG, posto con la firma</source>
        <translation>PNG logo with transparency, or SVG, placed with the signature</translation>
    </message>
    <message>
        <source>altezza del logo, % del lato corto, da 1 a 50 (predefinito 10)</source>
        <translation>the logo&apos;s height, % of the short side, 1 to 50 (default 10)</translation>
    </message>
    <message>
        <source>POSTO</source>
        <translation>PLACE</translation>
    </message>
    <message>
        <source>il logo a sinistra del testo (left), sopra (above) o da solo (alone)</source>
        <translation>the logo left of the text (left), above it (above) or alone (alone)</translation>
    </message>
    <message>
        <source>ripete la firma su tutta l&apos;immagine, copie distanti PCT % del lato corto</source>
        <translation>repeats the signature over the whole picture, copies PCT % of the short side apart</translation>
    </message>
    <message>
        <source>contorno delle lettere largo da 0 a 20 pixel (predefinito 0: nessuno)</source>
        <translation>outline of the letters, 0 to 20 pixels wide (default 0: none)</translation>
    </message>
    <message>
        <source>colore del contorno (predefinito #000000)</source>
        <translation>the outline&apos;s colour (default #000000)</translation>
    </message>
    <message>
        <source>MISURA</source>
        <translation>SIZE</translation>
    </message>
    <message>
        <source>copie più piccole: N (lato lungo in pixel), LxA (dentro il riquadro) o P% (mai ingrandite)</source>
        <translation>smaller copies: N (long edge in pixels), WxH (within the box) or P% (never enlarged)</translation>
    </message>
    <message>
        <source>MODELLO</source>
        <translation>PATTERN</translation>
    </message>
    <message>
        <source>nomi delle copie: {name} (nome dell&apos;originale), {n} (numero; {n:4} a quattro cifre), {date} (data dello scatto); &quot;.jpg&quot; è aggiunto</source>
        <translation>the copies&apos; names: {name} (the original&apos;s name), {n} (number; {n:4} with four digits), {date} (date taken); &quot;.jpg&quot; is added</translation>
    </message>
    <message>
        <source>Con --out il nome della copia è quello indicato: --name vale per più copie.</source>
        <translation>With --out the copy&apos;s name is the one given: --name is for several copies.</translation>
    </message>
    <message>
        <source>Usare una sola tra --saved, --preset e --preset-file.</source>
        <translation>Use only one of --saved, --preset and --preset-file.</translation>
    </message>
    <message>
        <source>--faithful tiene la foto com&apos;è: non si usa con --resize.</source>
        <translation>--faithful keeps the photo as it is: it does not go with --resize.</translation>
    </message>
    <message>
        <source>senza metadati (restano il profilo colore e la dimensione di stampa)</source>
        <translation>no metadata (the colour profile and the print size stay)</translation>
    </message>
</context>
<context>
    <name>FolderSigning</name>
    <message>
        <source>Seleziona la cartella in cui vuoi che le immagini siano firmate</source>
        <translation>Select the folder whose pictures you want to sign</translation>
    </message>
    <message numerus="yes">
        <source>Metadati danneggiati in %n foto: le copie tengono solo quelli leggibili.</source>
        <translation>
            <numerusform>Damaged metadata in %n photo: its copy keeps only the readable part.</numerusform>
            <numerusform>Damaged metadata in %n photos: their copies keep only the readable part.</numerusform>
        </translation>
    </message>
    <message>
        <source>La cartella contiene immagini di dimensioni diverse da quella aperta.
Adattare la firma a ogni immagine?

Sì: stessa posizione e grandezza in proporzione su ogni immagine, come con &quot;Adatta la firma a ogni immagine&quot;.
No: la firma resta agli stessi pixel dell&apos;immagine aperta.</source>
        <translation>The folder holds pictures of another size than the one open.
Fit the signature to each picture?

Yes: the same position and size in proportion on every picture, as with &quot;Fit the signature to every picture&quot;.
No: the signature stays at the same pixels as on the open picture.</translation>
    </message>
    <message numerus="yes">
        <source>%n copie esistono già in %1.
Sostituirle? (No: saltarle)</source>
        <translation>
            <numerusform>%n copies already exist in %1.
Replace them? (No: skip them)</numerusform>
            <numerusform>%n copies already exist in %1.
Replace them? (No: skip them)</numerusform>
        </translation>
    </message>
    <message>
        <source>Le immagini sono state copiate.</source>
        <translation>The pictures have been copied.</translation>
    </message>
    <message>
        <source>Apri &amp;cartella</source>
        <translation>Open &amp;folder</translation>
    </message>
    <message>
        <source>Impossibile aprire la cartella %1.</source>
        <translation>Cannot open the folder %1.</translation>
    </message>
</context>
<context>
    <name>FolderSigningChoices</name>
    <message>
        <source>Firma della cartella</source>
        <translation>Sign a folder</translation>
    </message>
    <message>
        <source>Cartella delle copie</source>
        <translation>Folder for the copies</translation>
    </message>
    <message>
        <source>Un nome è una sotto-cartella della cartella firmata</source>
        <translation>A name is a sub-folder of the signed folder</translation>
    </message>
    <message>
        <source>&amp;Sfoglia...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>Sfoglia</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Cartella delle &amp;copie:</source>
        <translation>Folder for the &amp;copies:</translation>
    </message>
    <message>
        <source>Qualità</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>&amp;Qualità:</source>
        <translation>&amp;Quality:</translation>
    </message>
    <message>
        <source>Chiedi</source>
        <translation>Ask</translation>
    </message>
    <message>
        <source>Salta</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Sostituisci</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Copie già presenti</source>
        <translation>Existing copies</translation>
    </message>
    <message>
        <source>Copie già &amp;presenti:</source>
        <translation>Existing co&amp;pies:</translation>
    </message>
    <message>
        <source>&amp;Ridimensiona:</source>
        <translation>&amp;Resize:</translation>
    </message>
    <message>
        <source>&amp;jpg</source>
        <translation>&amp;jpg</translation>
    </message>
    <message>
        <source>jp&amp;eg</source>
        <translation>jp&amp;eg</translation>
    </message>
    <message>
        <source>&amp;heic</source>
        <translation>&amp;heic</translation>
    </message>
    <message>
        <source>p&amp;ng</source>
        <translation>p&amp;ng</translation>
    </message>
    <message>
        <source>&amp;tif</source>
        <translation>&amp;tif</translation>
    </message>
    <message>
        <source>Formati:</source>
        <translation>Formats:</translation>
    </message>
    <message>
        <source>&amp;Avvia</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Ann&amp;ulla</source>
        <translation>Canc&amp;el</translation>
    </message>
</context>
<context>
    <name>KovalinHost</name>
    <message>
        <source>Impossibile avviare Stempra: manca la libreria della barra di avanzamento &quot;%1&quot; (%2).

Cercata nella cartella:
%3

Reinstallare il programma.</source>
        <translation>Cannot start Stempra: the progress bar library &quot;%1&quot; (%2) is missing.

Looked for in the folder:
%3

Please reinstall the program.</translation>
    </message>
    <message>
        <source>Impossibile avviare Stempra: il file
%1
non è la libreria della barra di avanzamento attesa (%2).

Reinstallare il programma.</source>
        <translation>Cannot start Stempra: the file
%1
is not the expected progress bar library (%2).

Please reinstall the program.</translation>
    </message>
    <message>
        <source>Impossibile avviare Stempra: la libreria della barra di avanzamento
%1
non si può caricare (%2).

Reinstallare il programma.</source>
        <translation>Cannot start Stempra: the progress bar library
%1
cannot be loaded (%2).

Please reinstall the program.</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Overflow</translation>
    </message>
    <message>
        <source>Divisione per zero</source>
        <translation>Division by zero</translation>
    </message>
    <message>
        <source>Tipo non corrispondente</source>
        <translation>Type mismatch</translation>
    </message>
    <message>
        <source>Variabile oggetto non impostata</source>
        <translation>Object variable not set</translation>
    </message>
    <message>
        <source>Proprietà o metodo non supportati dall&apos;oggetto</source>
        <translation>Object doesn&apos;t support this property or method</translation>
    </message>
    <message>
        <source>Errore %1</source>
        <translation>Error %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Stempra 3.0 - www.stempra.example</source>
        <translation>Stempra 3.0 - www.stempra.example</translation>
    </message>
    <message>
        <source>Carica singola immagine</source>
        <translation>Open a single picture</translation>
    </message>
    <message>
        <source>Salva immagine firmata</source>
        <translation>Save signed picture</translation>
    </message>
    <message>
        <source>Firma un&apos;intera cartella</source>
        <translation>Sign a whole folder</translation>
    </message>
    <message>
        <source>Modifica firma</source>
        <translation>Edit signature</translation>
    </message>
    <message>
        <source>Effetti sul testo</source>
        <translation>Text effects</translation>
    </message>
    <message>
        <source>Cornice</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Informazioni</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>www.stempra.example</source>
        <translation>www.stempra.example</translation>
    </message>
    <message>
        <source>Carattere:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>Puoi usare le frecce di direzione Su/Giù per scorrere i caratteri</source>
        <translation>You can use the Up and Down arrow keys to go through the fonts</translation>
    </message>
    <message>
        <source>C</source>
        <translation>I</translation>
    </message>
    <message>
        <source>Corsivo</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>S</source>
        <translation>U</translation>
    </message>
    <message>
        <source>Sottolineato</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Colore testo</source>
        <translation>Text color</translation>
    </message>
    <message>
        <source>Effetto ombra</source>
        <translation>Shadow effect</translation>
    </message>
    <message>
        <source>Dimensione</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Trasparenza</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Rotazione 0°</source>
        <translation>Rotation 0°</translation>
    </message>
    <message>
        <source>Dimensione:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Colore cornice</source>
        <translation>Frame color</translation>
    </message>
    <message>
        <source>Applica cornice</source>
        <translation>Apply frame</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Metadati</source>
        <translation>Metadata</translation>
    </message>
    <message>
        <source>Apri un&apos;immagine</source>
        <translation>Open picture...</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>Firma un&apos; intera cartella</source>
        <translation>Sign a whole folder...</translation>
    </message>
    <message>
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message>
        <source>___________________</source>
        <translation>___________________</translation>
    </message>
    <message>
        <source>F12</source>
        <translation>F12</translation>
    </message>
    <message>
        <source>Anteprima</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>Cambia colore</source>
        <translation>Change color</translation>
    </message>
    <message>
        <source>Ombra</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>Adatta la firma a ogni immagine</source>
        <translation>Fit the signature to each picture</translation>
    </message>
    <message>
        <source>Copia fedele all&apos;originale</source>
        <translation>Faithful copy of the original</translation>
    </message>
    <message>
        <source>Rimuovi i metadati (EXIF, IPTC, XMP)</source>
        <translation>Remove metadata (EXIF, IPTC, XMP)</translation>
    </message>
    <message>
        <source>Rimuovi la posizione GPS</source>
        <translation>Remove GPS location</translation>
    </message>
    <message>
        <source>Scrivi il copyright (testo della firma)</source>
        <translation>Write copyright (signature text)</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Rotazione %1°</source>
        <translation>Rotation %1°</translation>
    </message>
    <message>
        <source>Apri immagine</source>
        <translation>Open picture</translation>
    </message>
    <message>
        <source>Salva singola immagine</source>
        <translation>Save single picture</translation>
    </message>
    <message>
        <source>Firma intera cartella</source>
        <translation>Sign whole folder</translation>
    </message>
    <message>
        <source>Crea cornice</source>
        <translation>Create frame</translation>
    </message>
    <message>
        <source>Guida in linea</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Informazioni sul programma</source>
        <translation>About this program</translation>
    </message>
    <message>
        <source>Esci dal programma</source>
        <translation>Exit the program</translation>
    </message>
    <message>
        <source>Fare Click per Anteprima</source>
        <translation>Click for preview</translation>
    </message>
    <message>
        <source>Modifica testo</source>
        <translation>Edit text</translation>
    </message>
    <message>
        <source>Copia fedele non possibile: l&apos;immagine non viene da un file; salvata con la codifica normale.</source>
        <translation>Faithful copy not possible: the picture does not come from a file; saved with normal encoding.</translation>
    </message>
    <message>
        <source>La guida in linea &quot;%1&quot; non è stata trovata.</source>
        <translation>The help page &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Impossibile aprire la guida in linea &quot;%1&quot;.</source>
        <translation>Cannot open the help page &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Immagini (*.jpg)</source>
        <translation>Pictures (*.jpg)</translation>
    </message>
    <message>
        <source>Tutti i files (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Carica un&apos;immagine</source>
        <translation>Open a picture</translation>
    </message>
    <message>
        <source>Interrompere la firma della cartella?</source>
        <translation>Stop signing the folder?</translation>
    </message>
    <message>
        <source>%1 (e altre %2)</source>
        <translation>%1 (and %2 more)</translation>
    </message>
    <message>
        <source>La firma non si vede per intero su questa immagine</source>
        <translation>The signature does not show in full on this picture</translation>
    </message>
    <message>
        <source>Memoria insufficiente per disegnare la firma.</source>
        <translation>Not enough memory to draw the signature.</translation>
    </message>
    <message>
        <source>Memoria insufficiente per applicare la cornice.</source>
        <translation>Not enough memory to apply the frame.</translation>
    </message>
    <message>
        <source>Dimensione %1</source>
        <translation>Size %1</translation>
    </message>
    <message>
        <source>Dimensione: %1</source>
        <translation>Width: %1</translation>
    </message>
    <message>
        <source>&amp;Recenti</source>
        <translation>&amp;Recent</translation>
    </message>
    <message>
        <source>Testo della firma</source>
        <translation>Signature text</translation>
    </message>
    <message>
        <source>Carattere</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Dimensione del testo</source>
        <translation>Text size</translation>
    </message>
    <message>
        <source>Rotazione</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Spessore della cornice</source>
        <translation>Frame width</translation>
    </message>
    <message>
        <source>Posizione orizzontale della firma</source>
        <translation>Horizontal position of the signature</translation>
    </message>
    <message>
        <source>Posizione verticale della firma</source>
        <translation>Vertical position of the signature</translation>
    </message>
    <message>
        <source>Anteprima: trascinare o usare le frecce per spostare la firma, Invio per ingrandire</source>
        <translation>Preview: drag or use the arrow keys to move the signature, Enter to zoom</translation>
    </message>
    <message>
        <source>Suggerimento</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Comandi</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>Firma</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Avanzamento</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Stempra</source>
        <translation>Stempra</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>ManPage</name>
    <message>
        <source>.\&quot; -*- coding: UTF-8 -*-
.TH STEMPRA 1 &quot;&quot; &quot;stempra %1&quot; &quot;Comandi utente&quot;
.SH NOME
stempra \- firma le fotografie JPEG con un testo
.SH SINTASSI
.B stempra
.BI \-\-sign\-folder &quot; CARTELLA&quot;
.RI [ opzioni ]
.br
.B stempra
.BI \-\-sign &quot; FILE&quot;
.BI \-\-out &quot; FILE&quot;
.RI [ opzioni ]
.br
.B stempra
.BI \-\-sign &quot; FILE&quot;\fR...\fP
.BI \-\-out\-dir &quot; CARTELLA&quot;
.RI [ opzioni ]
.br
.B stempra
.BI \-\-files\-from &quot; ELENCO&quot;
.BI \-\-out\-dir &quot; CARTELLA&quot;
.RI [ opzioni ]
.SH DESCRIZIONE
.B stempra
stampa un testo (la firma) su fotografie JPEG, con colore, carattere,
rotazione, ombra, trasparenza e cornice a scelta. Senza opzioni apre la
finestra; con le opzioni qui sotto lavora senza finestra, anche su un
server senza schermo.
.PP
Con
.B \-\-sign\-folder
firma tutte le immagini \(lq*.jpg\(rq (in maiuscolo o minuscolo) di
.I CARTELLA
e ne scrive le copie con lo stesso nome nella sotto\-cartella
\(lqsign\(rq, o nella cartella data con
.BR \-\-out\-dir ;
con
.B \-\-recursive
anche le sotto\-cartelle, riprodotte nella cartella delle copie. I file
nascosti, la cartella delle copie e le cartelle già visitate attraverso un
collegamento simbolico sono lasciati da parte.
.PP
Con
.B \-\-sign
e
.B \-\-out
firma una sola immagine. Con
.B \-\-sign
seguito da più file, o con
.BR \-\-files\-from ,
scrive le copie in
.BR \-\-out\-dir :
un percorso relativo vi conserva le sue sotto\-cartelle, un percorso
assoluto vi lascia solo il nome del file.
.PP
Ogni copia è scritta per intero o per niente: prima in un file temporaneo,
poi rinominata. Le fotografie di partenza non sono mai scritte; una copia
che sarebbe un collegamento simbolico, un dispositivo o la stessa fotografia
di partenza viene rifiutata e segnalata. Ogni voce chiamata come un&apos;immagine
che non si può leggere (collegamento interrotto, FIFO, nome non UTF\-8) è
segnalata per nome.
.SH OPZIONI
</source>
        <translation>.\&quot; -*- coding: UTF-8 -*-
.TH STEMPRA 1 &quot;&quot; &quot;stempra %1&quot; &quot;User Commands&quot;
.SH NAME
stempra \- sign JPEG photographs with a text
.SH SYNOPSIS
.B stempra
.BI \-\-sign\-folder &quot; FOLDER&quot;
.RI [ options ]
.br
.B stempra
.BI \-\-sign &quot; FILE&quot;
.BI \-\-out &quot; FILE&quot;
.RI [ options ]
.br
.B stempra
.BI \-\-sign &quot; FILE&quot;\fR...\fP
.BI \-\-out\-dir &quot; FOLDER&quot;
.RI [ options ]
.br
.B stempra
.BI \-\-files\-from &quot; LIST&quot;
.BI \-\-out\-dir &quot; FOLDER&quot;
.RI [ options ]
.SH DESCRIPTION
.B stempra
stamps a text (the signature) onto JPEG photographs, with the color, font,
rotation, shadow, transparency and frame of your choice. Without options it
opens the window; with the options below it works without a window, even on
a server with no screen.
.PP
With
.B \-\-sign\-folder
it signs all the \(lq*.jpg\(rq pictures (in upper or lower case) in
.I FOLDER
and writes their copies, with the same names, into the subfolder
\(lqsign\(rq, or into the folder given with
.BR \-\-out\-dir ;
with
.B \-\-recursive
the subfolders too, recreated in the folder for the copies. Hidden
files, the folder for the copies and folders already visited through a
symbolic link are left out.
.PP
With
.B \-\-sign
and
.B \-\-out
it signs a single picture. With
.B \-\-sign
followed by several files, or with
.BR \-\-files\-from ,
it writes the copies into
.BR \-\-out\-dir :
a relative path keeps its subfolders there, an absolute path leaves
only the file name.
.PP
Each copy is written whole or not at all: first to a temporary file,
then renamed. The source photographs are never written; a copy that
would be a symbolic link, a device or the source photograph itself
is refused and reported. Every entry named like a picture that
cannot be read (broken link, FIFO, non\-UTF\-8 name) is reported
by name.
.SH OPTIONS
</translation>
    </message>
    <message>
        <source>.SH &quot;CODICI DI USCITA&quot;
.TP
.B 0
tutte le immagini sono state firmate, con la firma intera (o la copia
c&apos;era già, con
.BR \-\-skip\-existing ).
.TP
.B 1
qualche immagine non è stata firmata, oppure la firma esce da qualche
immagine (la copia è scritta lo stesso); i nomi sono su standard error.
.TP
.B 2
opzione o valore non valido, oppure un rapporto che cadrebbe su un file
da leggere: nulla viene scritto.
.TP
.BR 130 &quot;, &quot; 143
interrotto da SIGINT o SIGTERM: nessun nuovo file viene iniziato, quelli
in corso sono finiti, il riepilogo viene stampato e non resta alcun file a
metà. Un secondo segnale chiude subito il programma, togliendo i file
temporanei.
.SH RAPPORTO
Con
.B \-\-report
ogni immagine di partenza dà una riga JSON, nell&apos;ordine dei file:
.IP
{&quot;path&quot;: &quot;...&quot;, &quot;output&quot;: &quot;...&quot;, &quot;status&quot;: &quot;signed&quot;, &quot;reason&quot;: &quot;&quot;, &quot;ms&quot;: 41}
.PP
.I status
vale
.B signed
(firmata),
.B skipped
(la copia c&apos;era già, o il lavoro è stato interrotto prima),
.B failed
(non firmata,
.I reason
dice perché) o
.B clipped
(scritta, ma la firma esce dall&apos;immagine).
.PP
Il rapporto è scritto per intero alla fine, come le copie (con
.B \-\-report \-
va invece riga per riga su standard output). Un rapporto che cadrebbe su una
fotografia di partenza, sull&apos;elenco di
.BR \-\-files\-from ,
su un collegamento simbolico o su un dispositivo viene rifiutato prima di
scrivere qualsiasi cosa.
.SH &quot;PIÙ MACCHINE&quot;
Per una grande raccolta, GNU
.BR parallel (1)
distribuisce un elenco di file tra più macchine che vedono le fotografie
allo stesso percorso (per esempio una cartella di rete). Ogni macchina firma
la sua parte; ripetere il comando dopo un&apos;interruzione finisce il lavoro
senza rifare le copie già scritte.
.PP
.nf
cd /srv/foto
find . \-type f \-iname \(aq*.jpg\(aq \-not \-path \(aq*/.*\(aq | sort |
  parallel \-\-pipe \-N 200 \-\-sshloginfile macchine.txt \e
    \(aqcd /srv/foto &amp;&amp; stempra \-\-files\-from \- \-\-out\-dir /srv/firmate \e
       \-\-skip\-existing \-\-report /srv/rapporti/{#}.jsonl \-\-text &quot;Studio Rossi&quot;\(aq
.fi
.PP
.I macchine.txt
ha un accesso ssh per riga (\(lq:\(rq è la macchina stessa). Le copie sono
identiche, byte per byte, a quelle di un solo
.B \-\-sign\-folder /srv/foto \-\-recursive \-\-out\-dir /srv/firmate
con le stesse opzioni.
.SH ESEMPI
.nf
stempra \-\-sign\-folder ~/Foto/vacanze \-\-text &quot;Mario Rossi&quot; \-\-angle 30 \-\-anchor se
stempra \-\-sign foto.jpg \-\-out foto\-firmata.jpg \-\-frame 20
stempra \-\-sign *.jpg \-\-out\-dir firmate \-\-text &quot;Mario Rossi&quot;
find . \-name \(aq*.jpg\(aq | stempra \-\-files\-from \- \-\-out\-dir /tmp/firmate
.fi
.SH &quot;VEDERE ANCHE&quot;
.BR parallel (1),
.BR find (1)
</source>
        <translation>.SH &quot;EXIT STATUS&quot;
.TP
.B 0
all the pictures were signed, with the whole signature (or the copy
was already there, with
.BR \-\-skip\-existing ).
.TP
.B 1
some pictures were not signed, or the signature goes beyond some
pictures (the copy is written anyway); their names are on standard error.
.TP
.B 2
invalid option or value, or a report that would land on a file
to be read: nothing is written.
.TP
.BR 130 &quot;, &quot; 143
stopped by SIGINT or SIGTERM: no new file is started, those
in progress are finished, the summary is printed and no file is left
half written. A second signal ends the program at once, removing the
temporary files.
.SH REPORT
With
.B \-\-report
each source picture gives one JSON line, in the order of the files:
.IP
{&quot;path&quot;: &quot;...&quot;, &quot;output&quot;: &quot;...&quot;, &quot;status&quot;: &quot;signed&quot;, &quot;reason&quot;: &quot;&quot;, &quot;ms&quot;: 41}
.PP
.I status
is
.B signed
(signed in full),
.B skipped
(the copy was already there, or the job was stopped before reaching it),
.B failed
(not signed;
.I reason
says why) or
.B clipped
(written, but the signature goes beyond the picture).
.PP
The report is written whole at the end, like the copies (with
.B \-\-report \-
it goes line by line to standard output instead). A report that would land on a
source photograph, on the list of
.BR \-\-files\-from ,
on a symbolic link or on a device is refused before
anything is written.
.SH &quot;SEVERAL MACHINES&quot;
For a large collection, GNU
.BR parallel (1)
shares out a list of files among several machines that see the photographs
at the same path (for example a network folder). Each machine signs
its share; running the command again after an interruption finishes the job
without redoing the copies already written.
.PP
.nf
cd /srv/photos
find . \-type f \-iname \(aq*.jpg\(aq \-not \-path \(aq*/.*\(aq | sort |
  parallel \-\-pipe \-N 200 \-\-sshloginfile machines.txt \e
    \(aqcd /srv/photos &amp;&amp; stempra \-\-files\-from \- \-\-out\-dir /srv/signed \e
       \-\-skip\-existing \-\-report /srv/reports/{#}.jsonl \-\-text &quot;Studio Rossi&quot;\(aq
.fi
.PP
.I machines.txt
has one ssh login per line (\(lq:\(rq is the machine itself). The copies are
identical, byte for byte, to those of a single
.B \-\-sign\-folder /srv/photos \-\-recursive \-\-out\-dir /srv/signed
with the same options.
.SH EXAMPLES
.nf
stempra \-\-sign\-folder ~/Pictures/holidays \-\-text &quot;Mario Rossi&quot; \-\-angle 30 \-\-anchor se
stempra \-\-sign photo.jpg \-\-out photo\-signed.jpg \-\-frame 20
stempra \-\-sign *.jpg \-\-out\-dir signed \-\-text &quot;Mario Rossi&quot;
find . \-name \(aq*.jpg\(aq | stempra \-\-files\-from \- \-\-out\-dir /tmp/signed
.fi
.SH &quot;SEE ALSO&quot;
.BR parallel (1),
.BR find (1)
</translation>
    </message>
</context>
<context>
    <name>PresetsDialog</name>
    <message>
        <source>Firme</source>
        <translation>Signatures</translation>
    </message>
    <message>
        <source>Firme salvate</source>
        <translation>Saved signatures</translation>
    </message>
    <message>
        <source>Nome della firma</source>
        <translation>Signature name</translation>
    </message>
    <message>
        <source>&amp;Firme salvate:</source>
        <translation>&amp;Saved signatures:</translation>
    </message>
    <message>
        <source>&amp;Nome:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Salva la firma &amp;attuale</source>
        <translation>Save the &amp;current signature</translation>
    </message>
    <message>
        <source>Salva la firma attuale</source>
        <translation>Save the current signature</translation>
    </message>
    <message>
        <source>&amp;Scegli</source>
        <translation>C&amp;hoose</translation>
    </message>
    <message>
        <source>Scegli</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>&amp;Rinomina</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>Rinomina</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>&amp;Elimina</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Elimina</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Es&amp;porta...</source>
        <translation>E&amp;xport...</translation>
    </message>
    <message>
        <source>Esporta</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>&amp;Importa...</source>
        <translation>&amp;Import...</translation>
    </message>
    <message>
        <source>Importa</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>&amp;Chiudi</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ProblemText</name>
    <message>
        <source>non c&apos;è nessuna immagine</source>
        <translation>there is no picture</translation>
    </message>
    <message>
        <source>esiste già una cartella con questo nome</source>
        <translation>a folder with this name already exists</translation>
    </message>
    <message>
        <source>memoria insufficiente</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>compressione non riuscita</source>
        <translation>compression failed</translation>
    </message>
    <message>
        <source>la firma non si può applicare</source>
        <translation>the signature cannot be applied</translation>
    </message>
    <message>
        <source>spazio su disco esaurito</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>la cartella non esiste</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>accesso negato</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>impossibile creare il file</source>
        <translation>the file cannot be created</translation>
    </message>
    <message>
        <source>errore di scrittura</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>la copia esiste già</source>
        <translation>the copy already exists</translation>
    </message>
    <message>
        <source>la firma esce dall&apos;immagine</source>
        <translation>the signature goes beyond the picture</translation>
    </message>
    <message>
        <source>il file non è un JPEG</source>
        <translation>the file is not a JPEG</translation>
    </message>
    <message>
        <source>il file usa la codifica aritmetica</source>
        <translation>the file uses arithmetic coding</translation>
    </message>
    <message>
        <source>il file ha %1 bit per campione</source>
        <translation>the file has %1 bits per sample</translation>
    </message>
    <message>
        <source>il file è un JPEG senza perdita (lossless)</source>
        <translation>the file is a lossless JPEG</translation>
    </message>
    <message>
        <source>il file è in quadricromia (CMYK)</source>
        <translation>the file is in CMYK</translation>
    </message>
    <message>
        <source>lo spazio colore del file non è gestito</source>
        <translation>the file&apos;s color space is not supported</translation>
    </message>
    <message>
        <source>il campionamento del colore del file non è gestito</source>
        <translation>the file&apos;s color sampling is not supported</translation>
    </message>
    <message>
        <source>l&apos;immagine è troppo grande</source>
        <translation>the picture is too large</translation>
    </message>
    <message>
        <source>il file JPEG non si può leggere</source>
        <translation>the JPEG file cannot be read</translation>
    </message>
    <message>
        <source>il file JPEG non si può leggere (%1)</source>
        <translation>the JPEG file cannot be read (%1)</translation>
    </message>
    <message>
        <source>il file JPEG è danneggiato</source>
        <translation>the JPEG file is damaged</translation>
    </message>
    <message>
        <source>la cornice cambia tutti i pixel della foto</source>
        <translation>the frame changes every pixel of the photo</translation>
    </message>
    <message>
        <source>le tabelle di Huffman del file non bastano per i blocchi firmati</source>
        <translation>the file&apos;s Huffman tables do not cover the signed blocks</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non esiste.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; è vuoto.</source>
        <translation>The file &quot;%1&quot; is empty.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; è troppo grande per essere un&apos;immagine.</source>
        <translation>The file &quot;%1&quot; is too large to be a picture.</translation>
    </message>
    <message>
        <source>Impossibile leggere il file &quot;%1&quot;: accesso negato.</source>
        <translation>Cannot read the file &quot;%1&quot;: access denied.</translation>
    </message>
    <message>
        <source>Impossibile leggere il file &quot;%1&quot;.</source>
        <translation>Cannot read the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non è un&apos;immagine o è in un formato non supportato.</source>
        <translation>The file &quot;%1&quot; is not a picture or is in an unsupported format.</translation>
    </message>
    <message>
        <source>L&apos;immagine &quot;%1&quot; è incompleta: il file è troncato.</source>
        <translation>The picture &quot;%1&quot; is incomplete: the file is truncated.</translation>
    </message>
    <message>
        <source>L&apos;immagine &quot;%1&quot; è danneggiata e non può essere letta.</source>
        <translation>The picture &quot;%1&quot; is damaged and cannot be read.</translation>
    </message>
    <message>
        <source>L&apos;immagine &quot;%1&quot; è troppo grande (%2 × %3 pixel).</source>
        <translation>The picture &quot;%1&quot; is too large (%2 × %3 pixels).</translation>
    </message>
    <message>
        <source>Memoria insufficiente per caricare l&apos;immagine &quot;%1&quot;.</source>
        <translation>Not enough memory to load the picture &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Il nome del file &quot;%1&quot; non è UTF-8 valido: il file non viene letto.</source>
        <translation>The file name &quot;%1&quot; is not valid UTF-8: the file is not read.</translation>
    </message>
    <message>
        <source>Il nome della cartella &quot;%1&quot; non è UTF-8 valido: la cartella non viene letta.</source>
        <translation>The folder name &quot;%1&quot; is not valid UTF-8: the folder is not read.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; è un collegamento simbolico circolare.</source>
        <translation>The file &quot;%1&quot; is a circular symbolic link.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; è un collegamento simbolico interrotto.</source>
        <translation>The file &quot;%1&quot; is a broken symbolic link.</translation>
    </message>
    <message>
        <source>Accesso negato al file &quot;%1&quot;.</source>
        <translation>Access denied to the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; è una cartella, non un&apos;immagine.</source>
        <translation>&quot;%1&quot; is a folder, not a picture.</translation>
    </message>
    <message>
        <source>Impossibile leggere il contenuto della cartella &quot;%1&quot;.</source>
        <translation>Cannot read the contents of the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>La copia di &quot;%1&quot; avrebbe lo stesso nome di quella di &quot;%2&quot;: non viene scritta.</source>
        <translation>The copy of &quot;%1&quot; would have the same name as that of &quot;%2&quot;: it is not written.</translation>
    </message>
    <message>
        <source>La cartella &quot;%1&quot; non contiene immagini da firmare.</source>
        <translation>The folder &quot;%1&quot; has no pictures to sign.</translation>
    </message>
    <message>
        <source>Nessuna immagine da firmare.</source>
        <translation>No pictures to sign.</translation>
    </message>
    <message>
        <source>Una firma di cartella è già in corso.</source>
        <translation>A folder is already being signed.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; è un collegamento simbolico: le copie non vi vengono scritte.</source>
        <translation>&quot;%1&quot; is a symbolic link: the copies are not written through it.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; esiste ma non è una cartella.</source>
        <translation>&quot;%1&quot; exists but is not a folder.</translation>
    </message>
    <message>
        <source>Impossibile creare la cartella &quot;%1&quot;.</source>
        <translation>Cannot create the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>La copia &quot;%1&quot; è un collegamento simbolico: non viene scritta attraverso di esso.</source>
        <translation>The copy &quot;%1&quot; is a symbolic link: it is not written through it.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un file normale: non viene sostituito.</source>
        <translation>&quot;%1&quot; is not a regular file: it is not replaced.</translation>
    </message>
    <message>
        <source>La copia &quot;%1&quot; sarebbe scritta sopra un&apos;immagine di partenza: non viene scritta.</source>
        <translation>The copy &quot;%1&quot; would overwrite a source picture: it is not written.</translation>
    </message>
    <message>
        <source>Il rapporto &quot;%1&quot; sarebbe scritto sopra un file da leggere: non viene scritto.</source>
        <translation>The report &quot;%1&quot; would overwrite a file to be read: it is not written.</translation>
    </message>
    <message>
        <source>Il rapporto &quot;%1&quot; è un collegamento simbolico: non viene scritto attraverso di esso.</source>
        <translation>The report &quot;%1&quot; is a symbolic link: it is not written through it.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un file normale: il rapporto non vi viene scritto.</source>
        <translation>&quot;%1&quot; is not a regular file: the report is not written to it.</translation>
    </message>
    <message>
        <source>Nessun nome di file indicato per salvare l&apos;immagine.</source>
        <translation>No file name given to save the picture.</translation>
    </message>
    <message>
        <source>Impossibile salvare l&apos;immagine &quot;%1&quot;: %2.</source>
        <translation>Cannot save the picture &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>Memoria insufficiente per firmare &quot;%1&quot;.</source>
        <translation>Not enough memory to sign &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>I metadati di &quot;%1&quot; sono danneggiati: la copia firmata tiene solo quelli leggibili.</source>
        <translation>The metadata of &quot;%1&quot; are damaged: the signed copy keeps only the readable ones.</translation>
    </message>
    <message>
        <source>Alcuni metadati di &quot;%1&quot; non sono stati copiati nella copia firmata.</source>
        <translation>Some metadata of &quot;%1&quot; were not copied into the signed copy.</translation>
    </message>
    <message>
        <source>Copia fedele non possibile: %1; le immagini sono salvate con la codifica normale.</source>
        <translation>Faithful copy not possible: %1; the pictures are saved with normal encoding.</translation>
    </message>
    <message>
        <source>Copia fedele non possibile per &quot;%1&quot;: %2; salvata con la codifica normale.</source>
        <translation>Faithful copy not possible for &quot;%1&quot;: %2; saved with normal encoding.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un file normale (dispositivo, FIFO o socket): non viene letto.</source>
        <translation>&quot;%1&quot; is not a regular file (device, FIFO or socket): it is not read.</translation>
    </message>
    <message>
        <source>la copia è rimpicciolita</source>
        <translation>the copy is made smaller</translation>
    </message>
    <message>
        <source>L&apos;immagine &quot;%1&quot; è troppo grande.</source>
        <translation>The picture &quot;%1&quot; is too large.</translation>
    </message>
    <message>
        <source>L&apos;immagine HEIF &quot;%1&quot; usa una codifica che il programma non sa leggere.</source>
        <translation>The HEIF picture &quot;%1&quot; uses a coding this program cannot read.</translation>
    </message>
    <message>
        <source>Il logo &quot;%1&quot; non esiste.</source>
        <translation>The logo &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Il logo &quot;%1&quot; non si può leggere: serve un&apos;immagine PNG o SVG.</source>
        <translation>The logo &quot;%1&quot; cannot be read: it must be a PNG or SVG image.</translation>
    </message>
    <message>
        <source>Il logo &quot;%1&quot; è troppo grande (%2 × %3 pixel; al massimo %4 per lato).</source>
        <translation>The logo &quot;%1&quot; is too large (%2 × %3 pixels; at most %4 per side).</translation>
    </message>
    <message>
        <source>Campo sconosciuto nel testo della firma: %1 (si possono usare {year}, {date}, {author}, {copyright}, {camera}, {lens}, {name}).</source>
        <translation>Unknown field in the signature&apos;s text: %1 (you can use {year}, {date}, {author}, {copyright}, {camera}, {lens}, {name}).</translation>
    </message>
    <message>
        <source>Non c&apos;è nessuna firma salvata con il nome &quot;%1&quot;.</source>
        <translation>There is no signature saved under the name &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non contiene una firma esportata da Stempra.</source>
        <translation>The file &quot;%1&quot; does not hold a signature exported by Stempra.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non ha %2: nella firma restano vuoti.</source>
        <translation>&quot;%1&quot; has no %2: left empty in the signature.</translation>
    </message>
</context>
<context>
    <name>ProgressLine</name>
    <message>
        <source>Firmate %1 di %2 · %3 immagini/s · %4 alla fine</source>
        <translation>Signed %1 of %2 · %3 pictures/s · %4 left</translation>
    </message>
    <message>
        <source>it_IT</source>
        <comment>locale of the numbers in the progress line</comment>
        <translation>en_US</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Sì</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>&amp;Sì</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>ResizeBox</name>
    <message>
        <source>Originale</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Lato lungo (2048), riquadro (1080x1080) o percentuale (50%)</source>
        <translation>Long edge (2048), box (1080x1080) or percentage (50%)</translation>
    </message>
    <message>
        <source>Ridimensiona</source>
        <translation>Resize</translation>
    </message>
</context>
<context>
    <name>SavePreviewDialog</name>
    <message>
        <source>Anteprima salvataggio</source>
        <translation>Save preview</translation>
    </message>
    <message>
        <source>QUALITA&apos; IMMAGINE: 90</source>
        <translation>PICTURE QUALITY: 90</translation>
    </message>
    <message>
        <source>QUALITA&apos; ORIGINALE</source>
        <translation>ORIGINAL QUALITY</translation>
    </message>
    <message>
        <source>QUALITA&apos; IMMAGINE: %1</source>
        <translation>PICTURE QUALITY: %1</translation>
    </message>
    <message>
        <source>Impossibile aggiornare l&apos;anteprima.
%1</source>
        <translation>Cannot update the preview.
%1</translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>Salva con nome...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Immagine salvata con successo</source>
        <translation>Picture saved successfully</translation>
    </message>
    <message>
        <source>Anteprima dell&apos;immagine salvata</source>
        <translation>Preview of the saved picture</translation>
    </message>
    <message>
        <source>Dimensione del file</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>Qualità immagine</source>
        <translation>Picture quality</translation>
    </message>
    <message>
        <source>&amp;SALVA</source>
        <translation>&amp;SAVE</translation>
    </message>
    <message>
        <source>Salva</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>&amp;Ridimensiona:</source>
        <translation>&amp;Resize:</translation>
    </message>
</context>
<context>
    <name>SignatureDesignControls</name>
    <message>
        <source>A&amp;utomatico</source>
        <translation>A&amp;utomatic</translation>
    </message>
    <message>
        <source>Colore automatico</source>
        <translation>Automatic colour</translation>
    </message>
    <message>
        <source>Testo chiaro o scuro secondo la foto sotto la firma</source>
        <translation>Light or dark text after the photo under the signature</translation>
    </message>
    <message>
        <source>&amp;Logo...</source>
        <translation>&amp;Logo...</translation>
    </message>
    <message>
        <source>Loghi (*.png *.svg)</source>
        <translation>Logos (*.png *.svg)</translation>
    </message>
    <message>
        <source>Scegli il logo</source>
        <translation>Choose the logo</translation>
    </message>
    <message>
        <source>Tutti i files (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>&amp;Togli il logo</source>
        <translation>&amp;Remove the logo</translation>
    </message>
    <message>
        <source>&amp;Posto del logo</source>
        <translation>Logo &amp;place</translation>
    </message>
    <message>
        <source>A &amp;sinistra del testo</source>
        <translation>&amp;Left of the text</translation>
    </message>
    <message>
        <source>S&amp;opra il testo</source>
        <translation>&amp;Above the text</translation>
    </message>
    <message>
        <source>Logo &amp;da solo</source>
        <translation>Logo &amp;alone</translation>
    </message>
    <message>
        <source>&amp;Altezza del logo</source>
        <translation>Logo &amp;height</translation>
    </message>
    <message>
        <source>&amp;%1% del lato corto</source>
        <translation>&amp;%1% of the short side</translation>
    </message>
    <message>
        <source>&amp;Ripeti su tutta l&apos;immagine</source>
        <translation>&amp;Repeat over the whole picture</translation>
    </message>
    <message>
        <source>Co&amp;ntorno delle lettere</source>
        <translation>Letter out&amp;line</translation>
    </message>
    <message>
        <source>&amp;Nessuno</source>
        <translation>&amp;None</translation>
    </message>
    <message>
        <source>&amp;%1 pixel</source>
        <translation>&amp;%1 pixels</translation>
    </message>
    <message>
        <source>&amp;Colore del contorno...</source>
        <translation>Outline &amp;colour...</translation>
    </message>
    <message>
        <source>Colore a&amp;utomatico</source>
        <translation>A&amp;utomatic colour</translation>
    </message>
    <message>
        <source>&amp;Gestisci le firme...</source>
        <translation>&amp;Manage signatures...</translation>
    </message>
    <message>
        <source>&amp;Importa...</source>
        <translation>&amp;Import...</translation>
    </message>
    <message>
        <source>Impossibile rinominare la firma: il nome &quot;%1&quot; è vuoto o già usato.</source>
        <translation>Cannot rename the signature: the name &quot;%1&quot; is empty or already used.</translation>
    </message>
    <message>
        <source>Esporta la firma</source>
        <translation>Export the signature</translation>
    </message>
    <message>
        <source>Firme (*.json)</source>
        <translation>Signatures (*.json)</translation>
    </message>
    <message>
        <source>Importa una firma</source>
        <translation>Import a signature</translation>
    </message>
    <message>
        <source>Firme</source>
        <translation>Signatures</translation>
    </message>
</context>
<context>
    <name>UpdateCheck</name>
    <message>
        <source>il server ha risposto con l&apos;errore HTTP %1</source>
        <translation>the server answered with HTTP error %1</translation>
    </message>
    <message>
        <source>il server non ha risposto in tempo</source>
        <translation>the server did not answer in time</translation>
    </message>
    <message>
        <source>l&apos;indirizzo del server &quot;%1&quot; non è valido</source>
        <translation>the server address &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <source>il server &quot;%1&quot; non è stato trovato</source>
        <translation>the server &quot;%1&quot; was not found</translation>
    </message>
    <message>
        <source>il server ha rifiutato la connessione</source>
        <translation>the server refused the connection</translation>
    </message>
    <message>
        <source>la connessione si è interrotta prima della risposta</source>
        <translation>the connection broke off before the answer</translation>
    </message>
    <message>
        <source>il server ha dato una risposta non valida</source>
        <translation>the server gave an invalid answer</translation>
    </message>
    <message>
        <source>la connessione sicura non è riuscita</source>
        <translation>the secure connection failed</translation>
    </message>
    <message>
        <source>la rete non è disponibile</source>
        <translation>the network is not available</translation>
    </message>
    <message>
        <source>errore di rete</source>
        <translation>network error</translation>
    </message>
    <message>
        <source>Non sei collegato ad Internet!</source>
        <translation>You are not connected to the Internet!</translation>
    </message>
    <message>
        <source>Impossibile controllare gli aggiornamenti: %1.</source>
        <translation>Cannot check for updates: %1.</translation>
    </message>
    <message>
        <source>E&apos; presente una nuova versione di questo programma sul sito
%1</source>
        <translation>A new version of this program is available on the site
%1</translation>
    </message>
    <message>
        <source>Per ora, non esiste una nuova versione</source>
        <translation>There is no new version for now</translation>
    </message>
</context>
<context>
    <name>ZoomViewer</name>
    <message>
        <source>ANTEPRIMA</source>
        <translation>PREVIEW</translation>
    </message>
    <message>
        <source>Se l&apos;immagine è troppo grande, scorrere il riquadro nella miniatura.</source>
        <translation>If the picture is too large, move the box in the thumbnail.</translation>
    </message>
    <message>
        <source>Miniatura dell&apos;immagine</source>
        <translation>Picture overview</translation>
    </message>
    <message>
        <source>Immagine a grandezza reale</source>
        <translation>Picture at actual size</translation>
    </message>
    <message>
        <source>Immagine firmata</source>
        <translation>Signed picture</translation>
    </message>
</context>
</TS>
