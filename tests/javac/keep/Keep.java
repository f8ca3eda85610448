import java.io.IOException;
import java.util.List;

/**
 * A class documented in its own style.
 *
 * @author Joe
 * @since 3.12.0
 */
public class Keep<T> {

    /** The count. */
    protected int count;

    public int a; public int b;

    /**
     * Reads.
     *
     * @param into where to
     * @param gone not a parameter
     *             any more
     * @return what was read
     * @see #write(int)
     */
    public int read(byte[] into, int offset) throws IOException {
        return 0;
    }

    /** Gets it. */
    public int get() { return count; }

    /**
     * Writes.
     * @return nothing */
    public void write(int x) {}

    /**
     * Parses.
     * <pre>
     *   parse("x");
     * </pre>
     */
    public <R> R parse(String text) { return null; }

	@Deprecated
	public Keep(int count) throws IOException, IllegalStateException {
	}

    /**
     *Closes, without a blank after the stars.
     *@param force whether to
     */
    public void close(boolean force, long timeout) throws IOException {}

    /**
       Lists, without stars.
       @param of what
     */
    public List<String> list(String of, int max) { return null; }

    @Override
    public String toString() { return ""; }

    /** A kind. */
    public enum Kind { ONE, TWO }

    /**
     * A pair.
     */
    public record Pair(int left, int right) {}
}
